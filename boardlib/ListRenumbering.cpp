#include "boardlib/ListRenumbering.h"

#include <algorithm>
#include <cassert>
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
    if (!std::ranges::is_sorted(order))
        std::ranges::sort(order);
    if (std::ranges::adjacent_find(order, {}, &std::pair<int, std::uint32_t>::first) != order.end())
        return DVB_ERR_CHANNEL_IN_USE;

    ProgramList renumbered;
    for (const auto& [number, index] : order) {
        const ProgramList::Entry& entry = kept[index];
        renumbered.append(number, entry.fields, entry.name);
    }
    result = std::move(renumbered);
    return DVB_OK;
}

}  // namespace ListRenumbering
