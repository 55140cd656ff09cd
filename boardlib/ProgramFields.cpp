/*
 * Copies the numbers and flags between a caller's record and the packed form, one function for
 * each direction. Neither touches nChannel or strName, so code that fills a whole record sets
 * those itself, as ProgramEntry::toRecord does.
 */
#include "boardlib/ProgramFields.h"

#include "record/TunProgDataTag.h"

ProgramFields ProgramFields::fromRecord(const TunProgDataTag& record) noexcept
{
    // The members start at 0, so a field added to the struct but not copied here would stay 0
    // without notice.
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
    // Tested against 0 rather than cast: a flag of 256 would narrow to 0 in a BYTE.
    f.tone22kHz = record.b22kHz != 0 ? 1 : 0;
    f.verticalPos = record.bVerticalPos != 0 ? 1 : 0;
    return f;
}

// Nothing here can throw, so callers run it after assigning the name. A flag that came in as 2
// goes back out as 1.
void ProgramFields::toRecord(TunProgDataTag& record) const noexcept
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
