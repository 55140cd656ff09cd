#include "boardlib/ProgramEntry.h"

#include "record/TunProgDataTag.h"

#include <string_view>

ProgramEntry ProgramEntry::fromRecord(const TunProgDataTag& record)
{
    ProgramEntry entry;
    entry.channel = record.nChannel;
    entry.frequency = record.dwFrequency;
    entry.name = std::string(record.strName.view());
    entry.standard = record.dwStandard;
    entry.extraInfo = record.dwExtraInfo;
    entry.progNr = record.wProgNr;
    entry.tsid = record.wTSID;
    entry.nwid = record.wNWID;
    entry.serviceId = record.wServiceID;
    entry.modulation = record.byModulation;
    entry.fec = record.byFEC;
    entry.symbolrate = record.dwSymbolrate;
    entry.tone22kHz = record.b22kHz != 0 ? TRUE : FALSE;
    entry.verticalPos = record.bVerticalPos != 0 ? TRUE : FALSE;
    entry.progType = record.byProgType;
    entry.videoPid = record.wVideoPID;
    entry.audioPid = record.wAudioPID;
    entry.pmtPid = record.wPMTPID;
    entry.txtPid = record.wTxtPID;
    entry.subtitlingPid = record.wSubtitlingPID;
    entry.dataPid = record.wDataPID;
    entry.ipFilter = record.byIPFilter;
    entry.reserved1 = record.dwReserved1;
    entry.reserved2 = record.dwReserved2;
    return entry;
}

void ProgramEntry::toRecord(TunProgDataTag& record) const
{
    // The only step that can fail comes first, so a failure leaves the record
    // as the caller passed it.
    record.strName = std::string_view(name);
    record.nChannel = channel;
    record.dwFrequency = frequency;
    record.dwStandard = standard;
    record.dwExtraInfo = extraInfo;
    record.wProgNr = progNr;
    record.wTSID = tsid;
    record.wNWID = nwid;
    record.wServiceID = serviceId;
    record.byModulation = modulation;
    record.byFEC = fec;
    record.dwSymbolrate = symbolrate;
    record.b22kHz = tone22kHz;
    record.bVerticalPos = verticalPos;
    record.byProgType = progType;
    record.wVideoPID = videoPid;
    record.wAudioPID = audioPid;
    record.wPMTPID = pmtPid;
    record.wTxtPID = txtPid;
    record.wSubtitlingPID = subtitlingPid;
    record.wDataPID = dataPid;
    record.byIPFilter = ipFilter;
    record.dwReserved1 = reserved1;
    record.dwReserved2 = reserved2;
}
