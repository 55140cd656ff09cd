#include "boardlib/ListRenumbering.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

using Move = std::pair<int, int>;  // channel, new number
using Placed = ProgramList::Placement;

// The moves in channel order: DVB_ERR_BAD_CHANNEL for a channel below 1 or
// a negative new number, DVB_ERR_BAD_ARGUMENT for a channel given twice.
DVBErrReturn sortedMoves(std::span<const int> channels, std::span<const int> newChannels, std::vector<Move>& moves)
{
    moves.reserve(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i] < 1 || newChannels[i] < 0)
            return DVB_ERR_BAD_CHANNEL;
        moves.emplace_back(channels[i], newChannels[i]);
    }
    // Callers usually list the channels in ascending order already.
    if (!std::ranges::is_sorted(moves))
        std::ranges::sort(moves);
    if (std::ranges::adjacent_find(moves, {}, &Move::first) != moves.end())
        return DVB_ERR_BAD_ARGUMENT;
    return DVB_OK;
}

// One walk over the list beside the moves: each kept entry's new number
// and its place in the list. DVB_ERR_NO_SUCH_CHANNEL for a move whose
// channel no entry has.
DVBErrReturn walk(const ProgramList& list, const std::vector<Move>& moves, std::vector<Placed>& order)
{
    order.reserve(list.size());
    auto move = moves.begin();
    std::uint32_t place = 0;
    for (const ProgramList::Entry& entry : list) {
        int number = entry.channel;
        if (move != moves.end() && move->first < entry.channel)
            return DVB_ERR_NO_SUCH_CHANNEL;  // skipped over: no entry has it
        if (move != moves.end() && move->first == entry.channel)
            number = (move++)->second;
        if (number != 0)
            order.emplace_back(number, place);
        ++place;
    }
    return move == moves.end() ? DVB_OK : DVB_ERR_NO_SUCH_CHANNEL;
}

// Numbers close together (a sort renumbers 1, 2, 3 ...): each entry goes
// straight to its place in a table over [lowest, lowest + range), O(n).
// DVB_ERR_CHANNEL_IN_USE for a number twice.
DVBErrReturn orderByTable(std::vector<Placed>& order, int lowest, std::size_t range)
{
    constexpr std::uint32_t kFree = UINT32_MAX;
    std::vector<std::uint32_t> table(range, kFree);
    for (const auto& [number, place] : order) {
        std::uint32_t& slot = table[static_cast<std::size_t>(number - lowest)];
        if (slot != kFree)
            return DVB_ERR_CHANNEL_IN_USE;
        slot = place;
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k < range; ++k) {
        if (table[k] != kFree)
            order[next++] = {lowest + static_cast<int>(k), table[k]};
    }
    return DVB_OK;
}

// The kept entries in ascending order of their new numbers.
// DVB_ERR_CHANNEL_IN_USE for a number twice.
DVBErrReturn arrange(std::vector<Placed>& order)
{
    // The span of the new numbers (the empty list counts as sorted below).
    int lowest = INT_MAX;
    int highest = 0;
    for (const auto& [number, place] : order) {
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
    }
    const bool sorted = std::ranges::is_sorted(order);
    const std::size_t range = order.empty() ? 0 : static_cast<std::size_t>(std::int64_t{highest} - lowest) + 1;
    if (!sorted && range <= 4 * order.size())
        return orderByTable(order, lowest, range);
    if (!sorted)
        std::ranges::sort(order);
    if (std::ranges::adjacent_find(order, {}, &Placed::first) != order.end())
        return DVB_ERR_CHANNEL_IN_USE;
    return DVB_OK;
}

}  // namespace

namespace ListRenumbering {

DVBErrReturn apply(ProgramList& list, std::span<const int> channels, std::span<const int> newChannels)
{
    assert(channels.size() == newChannels.size() && "one new number per channel");
    std::vector<Move> moves;
    if (const DVBErrReturn checked = sortedMoves(channels, newChannels, moves); checked != DVB_OK)
        return checked;
    std::vector<Placed> order;
    if (const DVBErrReturn walked = walk(list, moves, order); walked != DVB_OK)
        return walked;
    moves = {};
    if (const DVBErrReturn arranged = arrange(order); arranged != DVB_OK)
        return arranged;
    list.reshape(order);
    return DVB_OK;
}

}  // namespace ListRenumbering
