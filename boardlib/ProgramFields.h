#pragma once
// The numbers and flags of one program entry, packed: the record's fields
// without the channel (the list's key) and the name (kept apart in the
// list's name storage). 52 bytes instead of the record's 68 with a string.
// The conversions are inline: a whole list passes through them at a time.

#include "platform/base/WinTypes.h"
#include "record/TunProgDataTag.h"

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

inline ProgramFields ProgramFields::fromRecord(const TunProgDataTag& record) noexcept
{
    ProgramFields f;
    f.frequency = record.dwFrequency;
    f.standard = record.dwStandard;
    f.extraInfo = record.dwExtraInfo;
    f.symbolrate = record.dwSymbolrate;
    f.reserved1 = record.dwReserved1;
    f.reserved2 = record.dwReserved2;
    f.progNr = record.wProgNr;
    f.tsid = record.wTSID;
    f.nwid = record.wNWID;
    f.serviceId = record.wServiceID;
    f.videoPid = record.wVideoPID;
    f.audioPid = record.wAudioPID;
    f.pmtPid = record.wPMTPID;
    f.txtPid = record.wTxtPID;
    f.subtitlingPid = record.wSubtitlingPID;
    f.dataPid = record.wDataPID;
    f.modulation = record.byModulation;
    f.fec = record.byFEC;
    f.progType = record.byProgType;
    f.ipFilter = record.byIPFilter;
    f.tone22kHz = record.b22kHz != 0 ? 1 : 0;
    f.verticalPos = record.bVerticalPos != 0 ? 1 : 0;
    return f;
}

inline void ProgramFields::toRecord(TunProgDataTag& record) const noexcept
{
    record.dwFrequency = frequency;
    record.dwStandard = standard;
    record.dwExtraInfo = extraInfo;
    record.dwSymbolrate = symbolrate;
    record.dwReserved1 = reserved1;
    record.dwReserved2 = reserved2;
    record.wProgNr = progNr;
    record.wTSID = tsid;
    record.wNWID = nwid;
    record.wServiceID = serviceId;
    record.wVideoPID = videoPid;
    record.wAudioPID = audioPid;
    record.wPMTPID = pmtPid;
    record.wTxtPID = txtPid;
    record.wSubtitlingPID = subtitlingPid;
    record.wDataPID = dataPid;
    record.byModulation = modulation;
    record.byFEC = fec;
    record.byProgType = progType;
    record.byIPFilter = ipFilter;
    record.b22kHz = tone22kHz;
    record.bVerticalPos = verticalPos;
}
