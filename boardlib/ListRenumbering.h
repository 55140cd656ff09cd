#pragma once
// DVB_RenumberDBProgData's work: the list with many entries given new
// channel numbers (or removed) at once, built beside the old one so that a
// refusal leaves the old one untouched.
//
// O(n) for a change that keeps the entries' order (a delete, a renumbering
// without gaps), O(n log n) for one that reorders them (a sort, a move): the
// list is walked once, the entries are ordered by their new numbers as
// (number, position) pairs and appended to the new list, each entry's fields
// and name copied once, in the library's own form.

#include "board/DvbBoard.h"
#include "boardlib/ProgramList.h"

#include <optional>
#include <span>

namespace ListRenumbering {

// The entry channels[i] gets newChannels[i], or goes where that is 0; the
// others keep their numbers. The spans have the same length. On DVB_OK,
// result holds the new list; otherwise result is untouched and the code is
// the first that applies, in this order:
//   DVB_ERR_BAD_CHANNEL      a channel below 1 or a new number below 0;
//   DVB_ERR_BAD_ARGUMENT     a channel listed twice;
//   DVB_ERR_NO_SUCH_CHANNEL  a listed channel without an entry;
//   DVB_ERR_CHANNEL_IN_USE   two entries ending on one number.
// Throws std::bad_alloc.
DVBErrReturn apply(const ProgramList& list, std::span<const int> channels, std::span<const int> newChannels,
    std::optional<ProgramList>& result);

}  // namespace ListRenumbering
