#include "boardlib/ProgramList.h"

#include <utility>

// By value: the entry is moved into the list. (clang-tidy 14 does not see
// the move through try_emplace's forwarding.)
ProgramList::InsertOutcome ProgramList::insert(ProgramEntry entry)  // NOLINT(performance-unnecessary-value-param)
{
    const int channel = entry.channel;
    const auto [it, inserted] = m_entries.try_emplace(channel, std::move(entry));
    (void)it;
    return inserted ? InsertOutcome::Inserted : InsertOutcome::ChannelInUse;
}

ProgramList::InsertOutcome ProgramList::append(ProgramEntry entry)  // NOLINT(performance-unnecessary-value-param)
{
    const int channel = entry.channel;
    const std::size_t before = m_entries.size();
    // try_emplace with a hint does not say whether it inserted: the size does.
    m_entries.try_emplace(m_entries.end(), channel, std::move(entry));
    return m_entries.size() != before ? InsertOutcome::Inserted : InsertOutcome::ChannelInUse;
}

ProgramList::RemoveOutcome ProgramList::remove(int channel) noexcept
{
    return m_entries.erase(channel) != 0 ? RemoveOutcome::Removed : RemoveOutcome::NoSuchChannel;
}

const ProgramEntry* ProgramList::find(int channel) const noexcept
{
    const auto it = m_entries.find(channel);
    return it != m_entries.end() ? &it->second : nullptr;
}

const ProgramEntry* ProgramList::next(int after) const noexcept
{
    const auto it = m_entries.upper_bound(after);
    return it != m_entries.end() ? &it->second : nullptr;
}

int ProgramList::highestChannel() const noexcept
{
    return m_entries.empty() ? 0 : m_entries.rbegin()->first;
}
