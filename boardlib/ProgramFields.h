#pragma once
// The numbers and flags of one program entry, packed: the record's fields
// without the channel (the list's key) and the name (kept apart in the
// list's name storage). 52 bytes instead of the record's 68 with a string.

#include "platform/base/WinTypes.h"

struct TunProgDataTag;

struct ProgramFields {
    DWORD frequency = 0;
    DWORD standard = 0;
    DWORD extraInfo = 0;
    DWORD symbolrate = 0;
    DWORD reserved1 = 0;
    DWORD reserved2 = 0;
    WORD progNr = 0;
    WORD tsid = 0;
    WORD nwid = 0;
    WORD serviceId = 0;
    WORD videoPid = 0;
    WORD audioPid = 0;
    WORD pmtPid = 0;
    WORD txtPid = 0;
    WORD subtitlingPid = 0;
    WORD dataPid = 0;
    BYTE modulation = 0;
    BYTE fec = 0;
    BYTE progType = 0;
    BYTE ipFilter = 0;
    BYTE tone22kHz = 0;    // 0 or 1
    BYTE verticalPos = 0;  // 0 or 1

    // Every field but the channel and the name; any nonzero flag becomes 1
    // (a BOOL is TRUE when it is not 0).
    static ProgramFields fromRecord(const TunProgDataTag& record) noexcept;
    // Fills every field of record but the channel and the name.
    void toRecord(TunProgDataTag& record) const noexcept;

    friend bool operator==(const ProgramFields&, const ProgramFields&) = default;
};

static_assert(sizeof(ProgramFields) == 52);
