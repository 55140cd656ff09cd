#pragma once
// DVB_RenumberDBProgData's work: the list with many entries given new
// channel numbers (or removed) at once. The whole change is checked before
// the list is touched, so that a refusal leaves it as it was; then the
// entries are moved inside the list's own blocks (ProgramList::reshape), so
// no second list is built beside it.
//
// O(n) for a change that keeps the entries' order (a delete, a renumbering
// without gaps) or renumbers them closely (a sort), O(n log n) otherwise:
// the list is walked once and the entries are ordered by their new numbers
// as (number, place) pairs.

#include "board/DvbBoard.h"
#include "boardlib/ProgramList.h"

#include <span>

namespace ListRenumbering {

// The entry channels[i] gets newChannels[i], or goes where that is 0; the
// others keep their numbers. The spans have the same length. On DVB_OK,
// list holds the new list; otherwise list is untouched and the code is the
// first that applies, in this order:
//   DVB_ERR_BAD_CHANNEL      a channel below 1 or a new number below 0;
//   DVB_ERR_BAD_ARGUMENT     a channel listed twice;
//   DVB_ERR_NO_SUCH_CHANNEL  a listed channel without an entry;
//   DVB_ERR_CHANNEL_IN_USE   two entries ending on one number.
// Throws std::bad_alloc (list untouched).
DVBErrReturn apply(ProgramList& list, std::span<const int> channels, std::span<const int> newChannels);

}  // namespace ListRenumbering
