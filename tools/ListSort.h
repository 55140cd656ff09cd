#pragma once
// The orders `quorvel-store sort` knows, as a permutation of the list.
// Sorting is stable: entries with equal keys keep their order, with
// --reverse too.

#include "tools/PlanEntry.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

enum class SortKey {
    Name,       // the user's collation (NameCollator)
    Frequency,  // in one unit: a satellite's kHz counted as 1000 Hz
    Service,    // Service-ID
    System,     // Standard, the delivery system's number
};
enum class SortDirection { Ascending, Descending };

// "name", "frequency", "service", "system"; nullopt for any other word.
std::optional<SortKey> sortKeyFromName(std::string_view name);

// The indices of list in sorted order.
std::vector<std::size_t> sortedOrder(const std::vector<PlanEntry>& list, SortKey key, SortDirection direction);
