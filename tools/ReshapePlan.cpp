#include "tools/ReshapePlan.h"

#include "tools/EntryText.h"

#include <algorithm>
#include <cassert>
#include <utility>

ReshapePlan ReshapePlan::fromNumbers(std::vector<TunProgDataTag>&& list, const std::vector<int>& numbers)
{
    assert(list.size() == numbers.size() && "one new number per entry");
    // The kept entries by their new numbers. Deleting and renumbering keep
    // the order; only a move or a sort needs the sort.
    std::vector<std::pair<int, std::size_t>> kept;  // new number, index in list
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (numbers[i] != 0)
            kept.emplace_back(numbers[i], i);
    }
    if (!std::ranges::is_sorted(kept))
        std::ranges::sort(kept);
    std::vector<std::size_t> position(list.size(), 0);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        assert((k == 0 || kept[k - 1].first < kept[k].first) && "new numbers distinct");
        position[kept[k].second] = k;
    }

    ReshapePlan plan;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (numbers[i] == 0)
            plan.m_changes.push_back({list[i].nChannel, 0, std::move(list[i].strName), 0});
        else if (numbers[i] != list[i].nChannel)
            plan.m_changes.push_back({list[i].nChannel, numbers[i], CString(), position[i]});
    }
    plan.m_entries.reserve(kept.size());
    for (const auto& [number, i] : kept) {
        plan.m_entries.push_back(std::move(list[i]));
        plan.m_entries.back().nChannel = number;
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
        const CString& name = change.to == 0 ? change.name : m_entries[change.entry].strName;
        out << "  \"" << EntryText::escapedName(name.view()) << "\"\n";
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
