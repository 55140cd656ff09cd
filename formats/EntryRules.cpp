/*
 * Derives the fields that channel files leave out and notes the record fields that an export
 * loses, using the same derivations for both.
 */
#include "formats/EntryRules.h"

#include "formats/FieldMeaning.h"

BOOL impliedTone(const TunProgDataTag& entry)
{
    // The family test must come first: a cable frequency is in Hz, and 506000000 would pass the
    // kHz threshold.
    return isSatellite(entry.dwStandard) && toneForFrequency(entry.dwFrequency) ? 1 : 0;
}

BYTE serviceTypeForPids(WORD videoPid, WORD audioPid)
{
    if (videoPid != 0)
        return kServiceTv;
    return audioPid != 0 ? kServiceRadio : kServiceData;
}

void completeImportedEntry(TunProgDataTag& entry)
{
    // Needs the Service-ID, standard and frequency already filled in.
    entry.wProgNr = entry.wServiceID;
    entry.b22kHz = impliedTone(entry);
}

void noteDroppedFields(const TunProgDataTag& entry, ExtraPids pids, LossTally& losses)
{
    if (entry.dwExtraInfo != 0)
        losses.note("dropped the Extra-Info");
    if (entry.byIPFilter != 0)
        losses.note("dropped the IP-Filter");
    if (entry.dwReserved1 != 0 || entry.dwReserved2 != 0)
        losses.note("dropped the reserved words");
    if (entry.wPMTPID != 0)
        losses.note("dropped the PMT-PID");
    if (entry.wDataPID != 0)
        losses.note("dropped the Data-PID");
    if (pids == ExtraPids::None && entry.wTxtPID != 0)
        losses.note("dropped the Txt-PID");
    if (pids == ExtraPids::None && entry.wSubtitlingPID != 0)
        losses.note("dropped the Subtitling-PID");
    // This and the tone are losses only where completeImportedEntry() would not derive the same
    // value again.
    if (entry.wProgNr != entry.wServiceID)
        losses.note("dropped a Prog-Nr other than the Service-ID");
    // Compared as truth values, so any nonzero setting matches an implied 1.
    if ((entry.b22kHz != 0) != (impliedTone(entry) != 0))
        losses.note("dropped a 22 kHz setting that the frequency does not imply");
    if (!isSatellite(entry.dwStandard) && entry.bVerticalPos != 0)
        losses.note("dropped the polarisation of a non-satellite entry");
}
