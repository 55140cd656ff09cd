#pragma once
// DVB_SetDBProgDataList's and DVB_ReplaceDBProgData's work: records as a new
// list ordered by channel, built beside the list in memory so that a refusal
// or a failed allocation leaves that one untouched.
//
// Records in ascending channel order (as a channel file's nearly always are)
// are appended at the list's end as they come; records in any other order
// are sorted first (stably, so the first of a channel given twice is the
// one met first). Either way the list, and the code of a refusal, are what
// appending the records one by one in channel order gives.

#include "board/DvbBoard.h"
#include "boardlib/ProgramList.h"

#include <optional>
#include <span>

class ListBuilder {
public:
    // DVB_OK and the new list in result, or the first code that applies
    // (result untouched then): DVB_ERR_BAD_CHANNEL for a channel below 1,
    // DVB_ERR_CHANNEL_IN_USE for a channel twice. Throws std::bad_alloc.
    static DVBErrReturn build(std::span<const TunProgDataTag> records, std::optional<ProgramList>& result);
};
