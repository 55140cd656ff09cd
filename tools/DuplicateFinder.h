#pragma once
// Entries that are the same service: the same (NW-ID, TS-ID, Service-ID);
// where NW-ID and TS-ID are both 0 (lists from files that carry neither), the same
// (Standard, Frequency, polarisation, Service-ID) instead. The two kinds of
// identity never match each other.

#include "tools/PlanEntry.h"

#include <cstddef>
#include <vector>

namespace DuplicateFinder {

// The groups of two or more entries that are the same service, as indices
// into list (ascending channel order): each group ascending, the groups in
// the order of their first entry.
std::vector<std::vector<std::size_t>> groups(const std::vector<PlanEntry>& list);

// Whether the entry is identified by its tuning (NW-ID and TS-ID both 0).
bool identifiedByTuning(const PlanEntry& entry) noexcept;

}  // namespace DuplicateFinder
