/*
 * Plans deletions, moves and renumberings as a vector of new channel numbers parallel to the list:
 * slot i holds the number entry i is to get, and 0 marks a deletion. remove and move copy the
 * current numbers and change only the slots concerned, while renumber fills a fresh vector. remove
 * and move find entries by binary search, so the list must be in ascending channel order. A
 * refusal returns at once and drops any numbers already changed.
 */
#include "tools/ListEdit.h"

#include "tools/EntryText.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <string>
#include <utility>

namespace ListEdit {

namespace {

std::vector<int> currentNumbers(const std::vector<PlanEntry>& list)
{
    std::vector<int> numbers(list.size());
    std::ranges::transform(list, numbers.begin(), &PlanEntry::nChannel);
    return numbers;
}

// The index of the first entry at or above channel.
std::size_t lowerBound(const std::vector<PlanEntry>& list, int channel)
{
    auto found = std::ranges::lower_bound(list, channel, {}, &PlanEntry::nChannel);
    return static_cast<std::size_t>(found - list.begin());
}

std::string quoted(const PlanEntry& entry)
{
    return "\"" + EntryText::escapedName(entry.strName.view()) + "\"";
}

}  // namespace

PlanOutcome remove(const std::vector<PlanEntry>& list, std::span<const ChannelRange> ranges)
{
    std::vector<int> numbers = currentNumbers(list);
    for (const ChannelRange& range : ranges) {
        // Searches the unchanged list, not numbers, so ranges may overlap: after 3-5, the range
        // 4-6 still finds entry 4 and just zeroes it again.
        std::size_t i = lowerBound(list, range.first);
        if (i == list.size() || !range.contains(list[i].nChannel)) {
            if (range.isSingle())
                return PlanOutcome::refuse("no entry has channel " + std::to_string(range.first));
            return PlanOutcome::refuse("no entry in " + std::to_string(range.first) + "-" + std::to_string(range.last));
        }
        for (; i < list.size() && range.contains(list[i].nChannel); ++i)
            numbers[i] = 0;
    }
    return {std::move(numbers), {}};
}

PlanOutcome move(const std::vector<PlanEntry>& list, int from, int to, MoveMode mode)
{
    const std::size_t moved = lowerBound(list, from);
    if (moved == list.size() || list[moved].nChannel != from)
        return PlanOutcome::refuse("no entry has channel " + std::to_string(from));
    std::vector<int> numbers = currentNumbers(list);
    // Has to precede the check for a taken number, where the entry would be found to be in its own
    // way.
    if (from == to)
        return {std::move(numbers), {}};

    std::size_t i = lowerBound(list, to);
    const bool taken = i < list.size() && list[i].nChannel == to;
    if (taken && mode == MoveMode::ToFreeNumber) {
        return PlanOutcome::refuse("channel " + std::to_string(to) + " is in use by " + quoted(list[i])
            + " (--shift moves it and the entries after it up by one)");
    }
    // Shift the run of consecutive numbers that starts at `to`; the number
    // the moved entry leaves ends the run like any gap.
    for (int expected = to; taken && i < list.size() && i != moved && list[i].nChannel == expected; ++i, ++expected) {
        // Tested before the addition below, and before the loop's own ++expected, either of which
        // would overflow an int.
        if (expected == INT_MAX)
            return PlanOutcome::refuse("cannot shift channel " + std::to_string(expected) + " " + quoted(list[i])
                + " up: it is the largest number");
        // Moving 7 to 5 among 5, 6, 7, 9 turns 5 and 6 into 6 and 7 and stops at the moved entry;
        // the result is 6, 7, 5, 9, still in the list's positions.
        numbers[i] = expected + 1;
    }
    numbers[moved] = to;
    return {std::move(numbers), {}};
}

PlanOutcome renumber(const std::vector<PlanEntry>& list, std::span<const std::size_t> order, int first, int step)
{
    assert(first >= 1 && step >= 1 && (order.empty() || order.size() == list.size()));
    // Returns before size() - 1, which would wrap round for an empty list.
    if (list.empty())
        return {};
    // Computed in long long so that the range check sees the true last number: three entries from
    // 10 in steps of 5 end at 10 + 2 * 5 = 20.
    const long long last = first + static_cast<long long>(list.size() - 1) * step;
    if (last > INT_MAX)
        return PlanOutcome::refuse(std::to_string(list.size()) + " entries from " + std::to_string(first)
            + " in steps of " + std::to_string(step) + " would run past " + std::to_string(INT_MAX));
    // order[k] names the entry that comes k-th, so it selects the slot to write: order 2, 0, 1
    // from 10 in steps of 5 gives the slots 15, 20, 10. As first is at least 1, no slot can read
    // as a deletion.
    std::vector<int> numbers(list.size());
    for (std::size_t k = 0; k < list.size(); ++k)
        numbers[order.empty() ? k : order[k]] = static_cast<int>(first + static_cast<long long>(k) * step);
    return {std::move(numbers), {}};
}

}  // namespace ListEdit
