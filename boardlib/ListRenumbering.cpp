#include "boardlib/ListRenumbering.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace ListRenumbering {

DVBErrReturn apply(const ProgramList& list, std::span<const int> channels, std::span<const int> newChannels,
    std::optional<ProgramList>& result)
{
    assert(channels.size() == newChannels.size() && "one new number per channel");
    std::vector<std::pair<int, int>> moves;  // channel, new number
    moves.reserve(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i] < 1 || newChannels[i] < 0)
            return DVB_ERR_BAD_CHANNEL;
        moves.emplace_back(channels[i], newChannels[i]);
    }
    // Callers usually list the channels in ascending order already.
    if (!std::ranges::is_sorted(moves))
        std::ranges::sort(moves);
    if (std::ranges::adjacent_find(moves, {}, &std::pair<int, int>::first) != moves.end())
        return DVB_ERR_BAD_ARGUMENT;

    // One walk over the list beside the moves: each kept entry with its new
    // number and its position in the walk.
    std::vector<ProgramList::Entry> kept;
    std::vector<std::pair<int, std::uint32_t>> order;  // new number, index into kept
    kept.reserve(list.size());
    order.reserve(list.size());
    auto move = moves.begin();
    for (const ProgramList::Entry& entry : list) {
        int number = entry.channel;
        if (move != moves.end() && move->first < entry.channel)
            return DVB_ERR_NO_SUCH_CHANNEL;  // skipped over: no entry has it
        if (move != moves.end() && move->first == entry.channel)
            number = (move++)->second;
        if (number == 0)
            continue;
        order.emplace_back(number, static_cast<std::uint32_t>(kept.size()));
        kept.push_back(entry);
    }
    if (move != moves.end())
        return DVB_ERR_NO_SUCH_CHANNEL;
    ProgramList renumbered;
    auto append
        = [&](int number, std::uint32_t index) { renumbered.append(number, kept[index].fields, kept[index].name); };
    // The span of the new numbers (the empty list counts as sorted below).
    int lowest = INT_MAX;
    int highest = 0;
    for (const auto& [number, index] : order) {
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
    }
    const std::size_t range = order.empty() ? 0 : static_cast<std::size_t>(std::int64_t{highest} - lowest) + 1;
    if (std::ranges::is_sorted(order)) {
        if (std::ranges::adjacent_find(order, {}, &std::pair<int, std::uint32_t>::first) != order.end())
            return DVB_ERR_CHANNEL_IN_USE;
        for (const auto& [number, index] : order)
            append(number, index);
    } else if (range <= 4 * order.size()) {
        // Numbers close together (a sort renumbers 1, 2, 3 ...): each entry
        // goes straight to its place in a table over the range, O(n).
        constexpr std::uint32_t kFree = UINT32_MAX;
        std::vector<std::uint32_t> place(range, kFree);
        for (const auto& [number, index] : order) {
            std::uint32_t& slot = place[static_cast<std::size_t>(number - lowest)];
            if (slot != kFree)
                return DVB_ERR_CHANNEL_IN_USE;
            slot = index;
        }
        for (std::size_t k = 0; k < range; ++k) {
            if (place[k] != kFree)
                append(lowest + static_cast<int>(k), place[k]);
        }
    } else {
        std::ranges::sort(order);
        if (std::ranges::adjacent_find(order, {}, &std::pair<int, std::uint32_t>::first) != order.end())
            return DVB_ERR_CHANNEL_IN_USE;
        for (const auto& [number, index] : order)
            append(number, index);
    }
    result = std::move(renumbered);
    return DVB_OK;
}

}  // namespace ListRenumbering
