#include "boardlib/ProgramList.h"

#include "record/TunProgDataTag.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kHalfBlock = ProgramList::kBlockSize / 2;

template <typename Keys>
auto lowerBound(Keys& keys, int channel) noexcept
{
    return std::lower_bound(
        keys.begin(), keys.end(), channel, [](const auto& key, int value) { return key.channel < value; });
}

template <typename Keys>
auto upperBound(Keys& keys, int channel) noexcept
{
    return std::upper_bound(
        keys.begin(), keys.end(), channel, [](int value, const auto& key) { return value < key.channel; });
}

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
    return entryAt(m_block->second, m_index);
}

ProgramList::const_iterator& ProgramList::const_iterator::operator++() noexcept
{
    if (++m_index == m_block->second.keys.size()) {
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
        startBlock(INT_MIN, channel, fields, name);
        ++m_size;
        return InsertOutcome::Inserted;
    }
    auto block = blockFor(channel);
    const auto at = lowerBound(block->second.keys, channel);
    if (at != block->second.keys.end() && at->channel == channel)
        return InsertOutcome::ChannelInUse;
    std::size_t index = static_cast<std::size_t>(at - block->second.keys.begin());
    if (block->second.keys.size() == kBlockSize) {
        if (index == kBlockSize && std::next(block) == m_blocks.end()) {
            startBlock(channel, channel, fields, name);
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
    place(block->second, index, channel, fields, name);
    ++m_size;
    return InsertOutcome::Inserted;
}

ProgramList::InsertOutcome ProgramList::append(int channel, const ProgramFields& fields, std::string_view name)
{
    if (m_blocks.empty())
        return insert(channel, fields, name);
    Block& last = m_blocks.rbegin()->second;
    if (channel <= last.keys.back().channel)
        return insert(channel, fields, name);
    if (last.keys.size() < kBlockSize)
        place(last, last.keys.size(), channel, fields, name);
    else
        startBlock(channel, channel, fields, name);
    ++m_size;
    return InsertOutcome::Inserted;
}

ProgramList::RemoveOutcome ProgramList::remove(int channel) noexcept
{
    if (m_blocks.empty())
        return RemoveOutcome::NoSuchChannel;
    const auto block = blockFor(channel);
    Block& b = block->second;
    const auto at = lowerBound(b.keys, channel);
    if (at == b.keys.end() || at->channel != channel)
        return RemoveOutcome::NoSuchChannel;
    b.deadNames += at->nameSize;
    b.fields.erase(b.fields.begin() + (at - b.keys.begin()));
    b.keys.erase(at);
    --m_size;
    if (b.keys.empty()) {
        const bool first = block == m_blocks.begin();
        const auto after = m_blocks.erase(block);
        if (first && after != m_blocks.end()) {
            // The new first block must take every channel below it too.
            auto node = m_blocks.extract(after);
            node.key() = INT_MIN;
            m_blocks.insert(std::move(node));  // no allocation: the node is reused
        }
    }
    return RemoveOutcome::Removed;
}

std::optional<ProgramList::Entry> ProgramList::find(int channel) const noexcept
{
    if (m_blocks.empty())
        return std::nullopt;
    const Block& block = blockFor(channel)->second;
    const auto at = lowerBound(block.keys, channel);
    if (at == block.keys.end() || at->channel != channel)
        return std::nullopt;
    return entryAt(block, static_cast<std::size_t>(at - block.keys.begin()));
}

std::optional<ProgramList::Entry> ProgramList::next(int after) const noexcept
{
    if (m_blocks.empty())
        return std::nullopt;
    auto block = blockFor(after);
    const auto at = upperBound(block->second.keys, after);
    if (at != block->second.keys.end())
        return entryAt(block->second, static_cast<std::size_t>(at - block->second.keys.begin()));
    // Every channel of a later block is at least its key, which is above after.
    if (++block == m_blocks.end())
        return std::nullopt;
    return entryAt(block->second, 0);
}

int ProgramList::highestChannel() const noexcept
{
    return m_blocks.empty() ? 0 : m_blocks.rbegin()->second.keys.back().channel;
}

void ProgramList::clear() noexcept
{
    m_blocks.clear();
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
    const Key& key = block.keys[index];
    return {key.channel, block.fields[index], std::string_view(block.names).substr(key.nameOffset, key.nameSize)};
}

ProgramList::Blocks::iterator ProgramList::blockFor(int channel) noexcept
{
    return std::prev(m_blocks.upper_bound(channel));
}

ProgramList::Blocks::const_iterator ProgramList::blockFor(int channel) const noexcept
{
    return std::prev(m_blocks.upper_bound(channel));
}

void ProgramList::place(
    Block& block, std::size_t index, int channel, const ProgramFields& fields, std::string_view name)
{
    // Everything that can throw comes first; the entry goes in only after.
    if (block.deadNames > block.names.size() / 2) {
        std::string names;
        std::vector<Key> keys;
        keys.reserve(block.keys.capacity());
        packNames(block, 0, block.keys.size(), names, keys);
        block.keys.swap(keys);
        block.names.swap(names);
        block.deadNames = 0;
    }
    if (name.size() > UINT32_MAX - block.names.size())
        throw std::bad_alloc();
    if (block.keys.size() == block.keys.capacity()) {
        const std::size_t capacity = std::min(kBlockSize, std::max<std::size_t>(16, block.keys.capacity() * 2));
        block.keys.reserve(capacity);
        block.fields.reserve(capacity);
    } else if (block.fields.size() == block.fields.capacity()) {
        block.fields.reserve(block.keys.capacity());
    }
    const auto offset = static_cast<std::uint32_t>(block.names.size());
    block.names.append(name);
    block.keys.insert(block.keys.begin() + static_cast<std::ptrdiff_t>(index),
        Key{channel, offset, static_cast<std::uint32_t>(name.size())});
    block.fields.insert(block.fields.begin() + static_cast<std::ptrdiff_t>(index), fields);
}

void ProgramList::startBlock(int key, int channel, const ProgramFields& fields, std::string_view name)
{
    Block block;
    block.keys.reserve(kBlockSize);
    block.fields.reserve(kBlockSize);
    // Names like the last block's, so that a block being filled rarely grows.
    if (!m_blocks.empty()) {
        const std::size_t last = m_blocks.rbegin()->second.names.size();
        block.names.reserve(last + last / 8);
    }
    place(block, 0, channel, fields, name);
    m_blocks.emplace_hint(m_blocks.end(), key, std::move(block));
}

void ProgramList::split(Blocks::iterator block)
{
    Block& lower = block->second;
    Block upper;
    upper.keys.reserve(kBlockSize);
    upper.fields.reserve(kBlockSize);
    upper.fields.assign(lower.fields.begin() + kHalfBlock, lower.fields.end());
    packNames(lower, kHalfBlock, lower.keys.size(), upper.names, upper.keys);
    std::string lowerNames;
    std::vector<Key> lowerKeys;
    lowerKeys.reserve(kBlockSize);
    packNames(lower, 0, kHalfBlock, lowerNames, lowerKeys);
    const int key = upper.keys.front().channel;
    m_blocks.emplace_hint(std::next(block), key, std::move(upper));
    // Nothing below throws: the lower half keeps its entries and sheds the rest.
    lower.keys.swap(lowerKeys);
    lower.fields.resize(kHalfBlock);
    lower.names.swap(lowerNames);
    lower.deadNames = 0;
}

void ProgramList::packNames(
    const Block& from, std::size_t first, std::size_t last, std::string& names, std::vector<Key>& keys)
{
    std::size_t total = 0;
    for (std::size_t i = first; i < last; ++i)
        total += from.keys[i].nameSize;
    names.reserve(total);
    keys.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const Key& key = from.keys[i];
        keys.push_back(Key{key.channel, static_cast<std::uint32_t>(names.size()), key.nameSize});
        names.append(from.names, key.nameOffset, key.nameSize);
    }
}
