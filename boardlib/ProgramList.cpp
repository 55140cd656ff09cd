#include "boardlib/ProgramList.h"

#include "record/TunProgDataTag.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kHalfBlock = ProgramList::kBlockSize / 2;

}  // namespace

void ProgramList::Entry::toRecord(TunProgDataTag& record) const
{
    // The only step that can fail comes first, so a failure leaves the record
    // as the caller passed it.
    record.strName = name;
    record.nChannel = channel;
    fields.toRecord(record);
}

ProgramList::Entry ProgramList::const_iterator::operator*() const noexcept
{
    return entryAt(*m_block, m_index);
}

ProgramList::const_iterator& ProgramList::const_iterator::operator++() noexcept
{
    if (++m_index == m_block->channels.size()) {
        ++m_block;
        m_index = 0;
    }
    return *this;
}

ProgramList::const_iterator ProgramList::const_iterator::operator++(int) noexcept
{
    const_iterator before = *this;
    ++*this;
    return before;
}

ProgramList::InsertOutcome ProgramList::insert(int channel, const ProgramFields& fields, std::string_view name)
{
    if (m_blocks.empty()) {
        startBlock(channel, fields, name);
        ++m_size;
        return InsertOutcome::Inserted;
    }
    std::size_t block = blockFor(channel);
    const std::vector<int>& channels = m_blocks[block].channels;
    std::size_t index = m_blocks[block].search(channel, Block::Bound::Lower);
    if (index != channels.size() && channels[index] == channel)
        return InsertOutcome::ChannelInUse;
    if (channels.size() == kBlockSize) {
        if (index == kBlockSize && block + 1 == m_blocks.size()) {
            startBlock(channel, fields, name);
            ++m_size;
            return InsertOutcome::Inserted;
        }
        // The upper half's lowest channel is above channel when index is
        // kHalfBlock, so the entry goes into the lower half then.
        split(block);
        if (index > kHalfBlock) {
            ++block;
            index -= kHalfBlock;
        }
    }
    place(m_blocks[block], index, channel, fields, name);
    ++m_size;
    return InsertOutcome::Inserted;
}

ProgramList::InsertOutcome ProgramList::append(int channel, const ProgramFields& fields, std::string_view name)
{
    if (m_blocks.empty())
        return insert(channel, fields, name);
    Block& last = m_blocks.back();
    if (channel <= last.channels.back())
        return insert(channel, fields, name);
    if (last.channels.size() < kBlockSize)
        place(last, last.channels.size(), channel, fields, name);
    else
        startBlock(channel, fields, name);
    ++m_size;
    return InsertOutcome::Inserted;
}

ProgramList::RemoveOutcome ProgramList::remove(int channel) noexcept
{
    if (m_blocks.empty())
        return RemoveOutcome::NoSuchChannel;
    const std::size_t block = blockFor(channel);
    Block& b = m_blocks[block];
    const std::size_t index = b.search(channel, Block::Bound::Lower);
    if (index == b.channels.size() || b.channels[index] != channel)
        return RemoveOutcome::NoSuchChannel;
    if (const std::uint32_t size = b.slots[index].nameSize; size > kInlineName)
        b.deadNames += size;
    b.channels.erase(b.channels.begin() + static_cast<std::ptrdiff_t>(index));
    b.slots.erase(b.slots.begin() + static_cast<std::ptrdiff_t>(index));
    b.mark(index / kGroup);
    --m_size;
    if (b.channels.empty()) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block));
        m_lowest.erase(m_lowest.begin() + static_cast<std::ptrdiff_t>(block));
        if (!m_lowest.empty())
            m_lowest.front() = INT_MIN;  // the first block takes every channel below it too
    }
    return RemoveOutcome::Removed;
}

std::optional<ProgramList::Entry> ProgramList::find(int channel) const noexcept
{
    if (m_blocks.empty())
        return std::nullopt;
    const Block& block = m_blocks[blockFor(channel)];
    const std::size_t index = block.search(channel, Block::Bound::Lower);
    if (index == block.channels.size() || block.channels[index] != channel)
        return std::nullopt;
    return entryAt(block, index);
}

std::optional<ProgramList::Entry> ProgramList::next(int after) const noexcept
{
    if (m_blocks.empty())
        return std::nullopt;
    const std::size_t block = blockFor(after);
    const std::size_t index = m_blocks[block].search(after, Block::Bound::Upper);
    if (index != m_blocks[block].channels.size())
        return entryAt(m_blocks[block], index);
    // Every channel of a later block is at least its lowest, which is above after.
    if (block + 1 == m_blocks.size())
        return std::nullopt;
    return entryAt(m_blocks[block + 1], 0);
}

ProgramList::const_iterator ProgramList::upperBound(int after) const noexcept
{
    if (m_blocks.empty())
        return end();
    const std::size_t block = blockFor(after);
    const std::size_t index = m_blocks[block].search(after, Block::Bound::Upper);
    if (index != m_blocks[block].channels.size())
        return {m_blocks.data() + block, index};
    // Every channel of a later block is above after (see next).
    return {m_blocks.data() + block + 1, 0};
}

int ProgramList::highestChannel() const noexcept
{
    return m_blocks.empty() ? 0 : m_blocks.back().channels.back();
}

void ProgramList::clear() noexcept
{
    m_blocks.clear();
    m_lowest.clear();
    m_size = 0;
}

bool operator==(const ProgramList& a, const ProgramList& b) noexcept
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](const ProgramList::Entry& x, const ProgramList::Entry& y) {
               return x.channel == y.channel && x.fields == y.fields && x.name == y.name;
           });
}

ProgramList::Entry ProgramList::entryAt(const Block& block, std::size_t index) noexcept
{
    const Slot& slot = block.slots[index];
    const std::string_view name = slot.nameSize <= kInlineName
        ? std::string_view(slot.inlineName, slot.nameSize)
        : std::string_view(block.names).substr(slot.nameOffset, slot.nameSize);
    return {block.channels[index], slot.fields, name};
}

std::size_t ProgramList::blockFor(int channel) const noexcept
{
    return static_cast<std::size_t>(std::upper_bound(m_lowest.begin(), m_lowest.end(), channel) - m_lowest.begin()) - 1;
}

void ProgramList::reserveBlock()
{
    if (m_blocks.size() == m_blocks.capacity()) {
        const std::size_t capacity = std::max<std::size_t>(8, m_blocks.capacity() * 2);
        m_blocks.reserve(capacity);
        m_lowest.reserve(capacity);
    } else if (m_lowest.size() == m_lowest.capacity()) {
        m_lowest.reserve(m_blocks.capacity());
    }
}

void ProgramList::place(
    Block& block, std::size_t index, int channel, const ProgramFields& fields, std::string_view name)
{
    // Everything that can throw comes first; the entry goes in only after.
    const bool inlineName = name.size() <= kInlineName;
    if (!inlineName && block.deadNames > block.names.size() / 2) {
        std::string names;
        std::vector<std::uint32_t> offsets;
        packNames(block, 0, block.slots.size(), names, offsets);
        auto offset = offsets.begin();
        for (Slot& slot : block.slots) {
            if (slot.nameSize > kInlineName)
                slot.nameOffset = *offset++;
        }
        block.names.swap(names);
        block.deadNames = 0;
    }
    if (!inlineName && name.size() > UINT32_MAX - block.names.size())
        throw std::bad_alloc();
    if (block.channels.size() == block.channels.capacity()) {
        const std::size_t capacity = std::min(kBlockSize, std::max<std::size_t>(16, block.channels.capacity() * 2));
        block.channels.reserve(capacity);
        block.slots.reserve(capacity);
    } else if (block.slots.size() == block.slots.capacity()) {
        block.slots.reserve(block.channels.capacity());
    }
    Slot slot;
    slot.fields = fields;
    slot.nameSize = static_cast<std::uint32_t>(name.size());
    if (inlineName) {
        std::memcpy(slot.inlineName, name.data(), name.size());
    } else {
        slot.nameOffset = static_cast<std::uint32_t>(block.names.size());
        block.names.append(name);
    }
    block.channels.insert(block.channels.begin() + static_cast<std::ptrdiff_t>(index), channel);
    block.slots.insert(block.slots.begin() + static_cast<std::ptrdiff_t>(index), slot);
    block.mark(index / kGroup);
}

void ProgramList::startBlock(int channel, const ProgramFields& fields, std::string_view name)
{
    reserveBlock();
    Block block;
    block.channels.reserve(kBlockSize);
    block.slots.reserve(kBlockSize);
    // Names like the last block's, so that a block being filled rarely grows.
    if (!m_blocks.empty()) {
        const std::size_t last = m_blocks.back().names.size();
        block.names.reserve(last + last / 8);
    }
    place(block, 0, channel, fields, name);
    // Nothing below throws: room for both was made above.
    m_lowest.push_back(m_blocks.empty() ? INT_MIN : channel);
    m_blocks.push_back(std::move(block));
}

void ProgramList::split(std::size_t index)
{
    reserveBlock();
    Block& lower = m_blocks[index];
    Block upper;
    upper.channels.reserve(kBlockSize);
    upper.slots.reserve(kBlockSize);
    upper.channels.assign(lower.channels.begin() + kHalfBlock, lower.channels.end());
    upper.slots.assign(lower.slots.begin() + kHalfBlock, lower.slots.end());
    std::vector<std::uint32_t> offsets;
    packNames(lower, kHalfBlock, lower.slots.size(), upper.names, offsets);
    auto offset = offsets.begin();
    for (Slot& slot : upper.slots) {
        if (slot.nameSize > kInlineName)
            slot.nameOffset = *offset++;
    }
    upper.mark(0);
    std::string lowerNames;
    packNames(lower, 0, kHalfBlock, lowerNames, offsets);
    // Nothing below throws: the lower half keeps its entries and sheds the
    // rest to the new block.
    lower.channels.resize(kHalfBlock);
    lower.slots.resize(kHalfBlock);
    offset = offsets.begin();
    for (Slot& slot : lower.slots) {
        if (slot.nameSize > kInlineName)
            slot.nameOffset = *offset++;
    }
    lower.names.swap(lowerNames);
    lower.deadNames = 0;
    lower.mark(0);
    const auto at = static_cast<std::ptrdiff_t>(index) + 1;
    m_lowest.insert(m_lowest.begin() + at, upper.channels.front());
    m_blocks.insert(m_blocks.begin() + at, std::move(upper));  // invalidates lower
}

void ProgramList::packNames(
    const Block& from, std::size_t first, std::size_t last, std::string& names, std::vector<std::uint32_t>& offsets)
{
    std::size_t total = 0;
    std::size_t count = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (const std::uint32_t size = from.slots[i].nameSize; size > kInlineName) {
            total += size;
            ++count;
        }
    }
    names.clear();
    names.reserve(total);
    offsets.clear();
    offsets.reserve(count);
    for (std::size_t i = first; i < last; ++i) {
        const Slot& slot = from.slots[i];
        if (slot.nameSize > kInlineName) {
            offsets.push_back(static_cast<std::uint32_t>(names.size()));
            names.append(from.names, slot.nameOffset, slot.nameSize);
        }
    }
}

std::size_t ProgramList::Block::search(int channel, Bound bound) const noexcept
{
    // The last group whose first channel is not above channel (or below it,
    // for Lower); the answer is in that group or right after it.
    const std::size_t groups = (channels.size() + kGroup - 1) / kGroup;
    std::size_t group = 0;
    if (bound == Bound::Lower) {
        while (group + 1 < groups && marks[group + 1] < channel)
            ++group;
    } else {
        while (group + 1 < groups && marks[group + 1] <= channel)
            ++group;
    }
    const auto first = channels.begin() + static_cast<std::ptrdiff_t>(group * kGroup);
    const auto last = channels.begin() + static_cast<std::ptrdiff_t>(std::min(channels.size(), (group + 1) * kGroup));
    const auto at
        = bound == Bound::Lower ? std::lower_bound(first, last, channel) : std::upper_bound(first, last, channel);
    return static_cast<std::size_t>(at - channels.begin());
}

void ProgramList::Block::mark(std::size_t from) noexcept
{
    // Only the groups in use are ever searched.
    for (std::size_t first = from * kGroup; first < channels.size(); first += kGroup)
        marks[first / kGroup] = channels[first];
}
