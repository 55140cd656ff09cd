/*
 * Compares each entry's channel number with its new one and keeps only the differences, with 0
 * standing for a deletion. fromNumbers builds these changes once; the other functions only read
 * them, either as two parallel lists of numbers for the board library or as text for the user.
 */
#include "tools/ReshapePlan.h"

#include "tools/EntryText.h"

#include <algorithm>
#include <cassert>
#include <utility>

ReshapePlan ReshapePlan::fromNumbers(std::vector<PlanEntry>&& list, const std::vector<int>& numbers)
{
    assert(list.size() == numbers.size() && "one new number per entry");
    ReshapePlan plan;
    std::size_t changes = 0;  // counted first: the list of changes is made at its size
    for (std::size_t i = 0; i < list.size(); ++i)
        changes += numbers[i] != list[i].nChannel ? 1 : 0;
    plan.m_changes.reserve(changes);
    // Channels 3, 5, 7 with new numbers 1, 0, 7 give the changes {3, 1, 0} and {5, 0, 1}; channel
    // 7 keeps its number and is left out.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (numbers[i] != list[i].nChannel)
            plan.m_changes.push_back({list[i].nChannel, numbers[i], i});
    }
    // Moved only now, as both loops above read list; the indices in m_changes stay valid because
    // the order is kept.
    plan.m_list = std::move(list);
    return plan;
}

std::vector<int> ReshapePlan::channels() const
{
    std::vector<int> channels;
    channels.reserve(m_changes.size());
    for (const EntryChange& change : m_changes)
        channels.push_back(change.from);
    return channels;
}

// Same order as channels(), so position i in both results belongs to one entry.
std::vector<int> ReshapePlan::newChannels() const
{
    std::vector<int> numbers;
    numbers.reserve(m_changes.size());
    for (const EntryChange& change : m_changes)
        numbers.push_back(change.to);
    return numbers;
}

void ReshapePlan::printChanges(std::ostream& out) const
{
    for (const EntryChange& change : m_changes) {
        out << change.from;
        if (change.to == 0)
            out << " deleted";
        else
            out << " -> " << change.to;
        out << "  \"" << EntryText::escapedName(m_list[change.entry].strName.view()) << "\"\n";
    }
}

std::string ReshapePlan::summary(Tense tense) const
{
    const auto deleted = static_cast<std::size_t>(std::ranges::count(m_changes, 0, &EntryChange::to));
    const std::size_t moved = m_changes.size() - deleted;
    if (deleted == 0 && moved == 0)
        return "nothing to change";
    auto entries = [](std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); };
    const bool done = tense == Tense::Done;
    std::string text = done ? "" : "would ";
    if (deleted > 0)
        text += (done ? "deleted " : "delete ") + entries(deleted);
    if (deleted > 0 && moved > 0)
        text += ", ";
    // The noun is left out after a deletion count: "deleted 1 entry, renumbered 1".
    if (moved > 0)
        text += (done ? "renumbered " : "renumber ") + (deleted > 0 ? std::to_string(moved) : entries(moved));
    return text;
}
