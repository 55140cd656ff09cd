#pragma once
// The rules every format shares: what an imported entry gets where no channel
// file says anything, and which record fields an export drops.

#include "formats/LossTally.h"
#include "record/TunProgDataTag.h"

// The 22 kHz tone that channel files imply: on for a satellite frequency in
// the universal LNB's high band, off otherwise.
BOOL impliedTone(const TunProgDataTag& entry);

// The service type a file without one implies from its PIDs: TV with a video
// PID, radio with only an audio PID, data with neither.
BYTE serviceTypeForPids(WORD videoPid, WORD audioPid);

// Completes an entry a reader has filled: Prog-Nr from the Service-ID (they
// are equal in DVB), the 22 kHz tone from the frequency. Extra-Info, IP-Filter
// and the reserved words stay 0.
void completeImportedEntry(TunProgDataTag& entry);

// Which PIDs beyond video and audio a format carries.
enum class ExtraPids { None, TeletextAndSubtitling };

// Notes in losses every field of entry that an export in a format with the
// given PIDs drops: Extra-Info, IP-Filter, the reserved words, PMT-PID and
// Data-PID (no format has them), Txt- and Subtitling-PID where the format
// has none, a Prog-Nr other than the Service-ID, a 22 kHz tone the frequency
// does not imply, a polarisation on a non-satellite entry.
void noteDroppedFields(const TunProgDataTag& entry, ExtraPids pids, LossTally& losses);
