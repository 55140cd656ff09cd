#include "tools/DuplicateFinder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>

namespace DuplicateFinder {

namespace {

// (kind, a, b, c, d): kind 0 for (NW-ID, TS-ID, Service-ID, 0), kind 1 for
// (Standard, Frequency, polarisation, Service-ID).
using Identity = std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

Identity identity(const TunProgDataTag& e)
{
    if (identifiedByTuning(e))
        return {1, e.dwStandard, e.dwFrequency, e.bVerticalPos != 0 ? 1u : 0u, e.wServiceID};
    return {0, e.wNWID, e.wTSID, e.wServiceID, 0};
}

}  // namespace

bool identifiedByTuning(const TunProgDataTag& entry) noexcept
{
    return entry.wNWID == 0 && entry.wTSID == 0;
}

std::vector<std::vector<std::size_t>> groups(const std::vector<TunProgDataTag>& list)
{
    std::vector<Identity> identities;
    identities.reserve(list.size());
    for (const TunProgDataTag& entry : list)
        identities.push_back(identity(entry));
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {}, [&](std::size_t i) -> const Identity& { return identities[i]; });

    std::vector<std::vector<std::size_t>> found;
    for (std::size_t k = 0; k < order.size();) {
        std::size_t end = k + 1;
        while (end < order.size() && identities[order[end]] == identities[order[k]])
            ++end;
        if (end - k > 1)
            found.emplace_back(
                order.begin() + static_cast<std::ptrdiff_t>(k), order.begin() + static_cast<std::ptrdiff_t>(end));
        k = end;
    }
    std::ranges::sort(found, {}, [](const std::vector<std::size_t>& group) { return group.front(); });
    return found;
}

}  // namespace DuplicateFinder
