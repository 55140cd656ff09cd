#pragma once
// The program list in memory: entries keyed and ordered by channel number.
// Every operation is O(log n); appending in ascending channel order (as the
// store is read) is amortised O(1).

#include "boardlib/ProgramEntry.h"

#include <cstddef>
#include <map>

class ProgramList {
public:
    using Entries = std::map<int, ProgramEntry>;

    enum class InsertOutcome { Inserted, ChannelInUse };
    enum class RemoveOutcome { Removed, NoSuchChannel };

    // Adds entry under entry.channel unless that channel is taken; an existing
    // entry is never overwritten. Throws std::bad_alloc (list unchanged).
    InsertOutcome insert(ProgramEntry entry);
    // Like insert, but cheap when entry.channel is above every channel so far.
    InsertOutcome append(ProgramEntry entry);
    RemoveOutcome remove(int channel) noexcept;
    // The entry of channel, or nullptr. Valid until the list next changes.
    const ProgramEntry* find(int channel) const noexcept;
    // The entry with the lowest channel above `after`, or nullptr.
    const ProgramEntry* next(int after) const noexcept;

    std::size_t size() const noexcept { return m_entries.size(); }
    bool empty() const noexcept { return m_entries.empty(); }
    // The highest channel number, 0 for an empty list.
    int highestChannel() const noexcept;
    void clear() noexcept { m_entries.clear(); }

    // In ascending channel order.
    const Entries& entries() const noexcept { return m_entries; }

    friend bool operator==(const ProgramList&, const ProgramList&) = default;

private:
    Entries m_entries;
};
