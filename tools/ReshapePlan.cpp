#include "tools/ReshapePlan.h"

#include "tools/EntryText.h"

#include <algorithm>
#include <cassert>
#include <numeric>

ReshapePlan ReshapePlan::fromNumbers(const std::vector<TunProgDataTag>& list, const std::vector<int>& numbers)
{
    assert(list.size() == numbers.size() && "one new number per entry");
    ReshapePlan plan;
    std::vector<std::size_t> kept;
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (numbers[i] != 0)
            kept.push_back(i);
        if (numbers[i] != list[i].nChannel)
            plan.m_changes.push_back({list[i].nChannel, numbers[i], list[i].strName});
    }
    auto newNumber = [&numbers](std::size_t i) { return numbers[i]; };
    // Deleting and renumbering keep the order; only a move or a sort needs
    // the sort.
    if (!std::ranges::is_sorted(kept, {}, newNumber))
        std::ranges::sort(kept, {}, newNumber);
    plan.m_entries.reserve(kept.size());
    for (std::size_t i : kept) {
        assert((plan.m_entries.empty() || plan.m_entries.back().nChannel < numbers[i]) && "new numbers distinct");
        plan.m_entries.push_back(list[i]);
        plan.m_entries.back().nChannel = numbers[i];
    }
    return plan;
}

void ReshapePlan::printChanges(std::ostream& out) const
{
    for (const EntryChange& change : m_changes) {
        out << change.from;
        if (change.to == 0)
            out << " deleted";
        else
            out << " -> " << change.to;
        out << "  \"" << EntryText::escapedName(change.name.view()) << "\"\n";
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
    if (moved > 0)
        text += (done ? "renumbered " : "renumber ") + (deleted > 0 ? std::to_string(moved) : entries(moved));
    return text;
}
