#pragma once
// One entry of the program list as the board library keeps it: the record's
// fields with the name as a plain std::string, so the list holds no string
// table handles. Flags are 0 or 1.

#include "platform/base/WinTypes.h"

#include <string>

struct TunProgDataTag;

struct ProgramEntry {
    int channel = 0;
    DWORD frequency = 0;
    std::string name;
    DWORD standard = 0;
    DWORD extraInfo = 0;
    WORD progNr = 0;
    WORD tsid = 0;
    WORD nwid = 0;
    WORD serviceId = 0;
    BYTE modulation = 0;
    BYTE fec = 0;
    DWORD symbolrate = 0;
    BOOL tone22kHz = 0;
    BOOL verticalPos = 0;
    BYTE progType = 0;
    WORD videoPid = 0;
    WORD audioPid = 0;
    WORD pmtPid = 0;
    WORD txtPid = 0;
    WORD subtitlingPid = 0;
    WORD dataPid = 0;
    BYTE ipFilter = 0;
    DWORD reserved1 = 0;
    DWORD reserved2 = 0;

    // Copies every field; any nonzero flag becomes 1 (a BOOL is TRUE when it
    // is not 0). Throws std::bad_alloc when the name cannot be copied.
    static ProgramEntry fromRecord(const TunProgDataTag& record);
    // Fills every field of record, its name included. The name is assigned
    // first: when that throws std::bad_alloc, record is unchanged.
    void toRecord(TunProgDataTag& record) const;

    friend bool operator==(const ProgramEntry&, const ProgramEntry&) = default;
};
