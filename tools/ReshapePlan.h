#pragma once
// What a reshaping subcommand (delete, move, renumber, sort, duplicates
// --remove) does to the list, worked out in memory before the board library
// is touched: the whole new list, and every entry whose channel number
// changes or that goes. The subcommand then writes the new list back in one
// go (see ReshapeCommand), so a refusal found while planning changes nothing.

#include "record/TunProgDataTag.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct EntryChange {
    int from = 0;           // the channel number before
    int to = 0;             // the channel number after; 0 when the entry is deleted
    CString name;           // a deleted entry's; a renumbered one's is in entries()
    std::size_t entry = 0;  // a renumbered entry's index in entries()
};

class ReshapePlan {
public:
    // The plan that gives list[i] the number numbers[i], or deletes it where
    // numbers[i] is 0. list is in ascending channel order; the new numbers
    // must be distinct (an assert holds it). The records are moved, not
    // copied: on a list of 100,000 entries the copies of their names would
    // cost as much as the rest of the plan.
    static ReshapePlan fromNumbers(std::vector<TunProgDataTag>&& list, const std::vector<int>& numbers);

    // The new list, ascending channel order.
    const std::vector<TunProgDataTag>& entries() const noexcept { return m_entries; }
    // The entries moved or deleted, in the old list's order.
    const std::vector<EntryChange>& changes() const noexcept { return m_changes; }
    bool changesNothing() const noexcept { return m_changes.empty(); }

    // One line a change: `7 -> 1  "Das Erste"` or `5 deleted  "Old"`.
    void printChanges(std::ostream& out) const;
    enum class Tense { Done, DryRun };
    // Done: "deleted 2 entries, renumbered 3"; DryRun: "would delete 2
    // entries, renumber 3". "nothing to change" for an empty plan.
    std::string summary(Tense tense) const;

private:
    std::vector<TunProgDataTag> m_entries;
    std::vector<EntryChange> m_changes;
};

// The new number of every entry of a list (0: deleted), or the reason the
// request cannot be met (then refusal is set and numbers is empty).
struct PlanOutcome {
    std::vector<int> numbers;
    std::string refusal;

    bool refused() const noexcept { return !refusal.empty(); }
    static PlanOutcome refuse(std::string why) { return {{}, std::move(why)}; }
};
