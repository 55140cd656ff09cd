#pragma once
// What a reshaping subcommand (delete, move, renumber, sort, duplicates
// --remove) does to the list, worked out in memory before the board library
// is touched: every entry whose channel number changes or that goes. The
// subcommand then hands the changes to the board library in one call (see
// ReshapeCommand), so a refusal found while planning changes nothing.

#include "tools/PlanEntry.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct EntryChange {
    int from = 0;           // the channel number before
    int to = 0;             // the channel number after; 0 when the entry is deleted
    std::size_t entry = 0;  // the entry's index in the list
};

class ReshapePlan {
public:
    // The plan that gives list[i] the number numbers[i], or deletes it where
    // numbers[i] is 0. list is in ascending channel order and is kept (for
    // the names the changes print); the new numbers must be distinct, which
    // the board library checks when they are applied.
    static ReshapePlan fromNumbers(std::vector<PlanEntry>&& list, const std::vector<int>& numbers);

    // The entries moved or deleted, in the list's order.
    const std::vector<EntryChange>& changes() const noexcept { return m_changes; }
    bool changesNothing() const noexcept { return m_changes.empty(); }
    // The changes as DVB_RenumberDBProgData takes them: the channels in
    // ascending order, and for each its new number (0: deleted).
    std::vector<int> channels() const;
    std::vector<int> newChannels() const;

    // One line a change: `7 -> 1  "Das Erste"` or `5 deleted  "Old"`.
    void printChanges(std::ostream& out) const;
    enum class Tense { Done, DryRun };
    // Done: "deleted 2 entries, renumbered 3"; DryRun: "would delete 2
    // entries, renumber 3". "nothing to change" for an empty plan.
    std::string summary(Tense tense) const;

private:
    std::vector<PlanEntry> m_list;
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
