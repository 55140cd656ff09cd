#pragma once
// The list edits of quorvel-store, planned in memory on the whole list
// (ascending channel order, as BoardSession::readList gives it). Nothing
// here touches the board library; a refusal names the channel at fault.

#include "tools/ChannelRange.h"
#include "tools/ReshapePlan.h"

#include <cstddef>
#include <span>
#include <vector>

enum class MoveMode { ToFreeNumber, Shift };

namespace ListEdit {

// Deletes every entry in the ranges. A single channel without an entry, or a
// range without any, is refused.
PlanOutcome remove(const std::vector<PlanEntry>& list, std::span<const ChannelRange> ranges);

// Gives the entry `from` the number `to`. ToFreeNumber: `to` must be free.
// Shift: when `to` is taken, the entries from `to` up to the next gap (the
// number `from` leaves behind counts as one) move up by one first. `from`
// must have an entry; from == to changes nothing.
PlanOutcome move(const std::vector<PlanEntry>& list, int from, int to, MoveMode mode);

// Numbers the entries first, first + step, ... in the order given by order
// (indices into list, each once; empty: the list's own order). Refused when
// the last number would not fit an int.
PlanOutcome renumber(const std::vector<PlanEntry>& list, std::span<const std::size_t> order, int first, int step);

}  // namespace ListEdit
