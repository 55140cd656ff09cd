#include "tools/DuplicateFinder.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <utility>

namespace DuplicateFinder {

namespace {

// Two words: kind 0 for (NW-ID, TS-ID, Service-ID), kind 1 for (Standard,
// Frequency, polarisation, Service-ID), each packed so that equal
// identities give equal words.
struct Identity {
    std::uint64_t high;
    std::uint64_t low;
    friend auto operator<=>(const Identity&, const Identity&) = default;
};

Identity identity(const PlanEntry& e)
{
    if (identifiedByTuning(e))
        return {(std::uint64_t{1} << 63) | e.dwStandard,
            (std::uint64_t{e.dwFrequency} << 32) | (e.bVerticalPos != 0 ? 1u << 16 : 0u) | e.wServiceID};
    return {0, (std::uint64_t{e.wNWID} << 32) | (std::uint64_t{e.wTSID} << 16) | e.wServiceID};
}

}  // namespace

bool identifiedByTuning(const PlanEntry& entry) noexcept
{
    return entry.wNWID == 0 && entry.wTSID == 0;
}

std::vector<std::vector<std::size_t>> groups(const std::vector<PlanEntry>& list)
{
    // Each identity beside its index, sorted by both: a group's entries end
    // up side by side, in ascending order.
    std::vector<std::pair<Identity, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        keyed.emplace_back(identity(list[i]), i);
    std::ranges::sort(keyed);

    std::vector<std::vector<std::size_t>> found;
    for (std::size_t k = 0; k < keyed.size();) {
        std::size_t end = k + 1;
        while (end < keyed.size() && keyed[end].first == keyed[k].first)
            ++end;
        if (end - k > 1) {
            std::vector<std::size_t>& group = found.emplace_back();
            group.reserve(end - k);
            for (std::size_t m = k; m < end; ++m)
                group.push_back(keyed[m].second);
        }
        k = end;
    }
    std::ranges::sort(found, {}, [](const std::vector<std::size_t>& group) { return group.front(); });
    return found;
}

}  // namespace DuplicateFinder
