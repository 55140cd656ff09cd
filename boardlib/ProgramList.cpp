/*
 * Keeps the entries in ascending channel order across a directory of blocks. A lookup goes through
 * blockFor to pick the block and then lowerBound or Block::search to find the index; insert and
 * remove shift entries within that block and refresh its marks. m_lowest and m_blocks are parallel
 * and change together, and no block stays empty, which lets the code read channels[0] and
 * channels[count - 1] of a block unchecked. Steps that can throw run before the entries are
 * touched, so a failed insertion loses nothing.
 */
#include "boardlib/ProgramList.h"

#include "record/TunProgDataTag.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// 64, a multiple of kGroup, so a split leaves both halves with whole groups.
constexpr std::size_t kHalfBlock = ProgramList::kBlockSize / 2;

template <typename T>
void erase(std::vector<T>& v, std::size_t at) noexcept
{
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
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

// The exchanges leave other as a valid empty list; a defaulted move would copy m_size and leave
// other with a count but no blocks.
ProgramList::ProgramList(ProgramList&& other) noexcept
    : m_lowest(std::exchange(other.m_lowest, {})),
      m_blocks(std::exchange(other.m_blocks, {})),
      m_size(std::exchange(other.m_size, 0))
{}

ProgramList& ProgramList::operator=(ProgramList&& other) noexcept
{
    if (this != &other) {
        m_lowest = std::exchange(other.m_lowest, {});
        m_blocks = std::exchange(other.m_blocks, {});
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

// Finds the block and index first, then makes room if the block is full, then lets place do the
// shifting. If place throws after a split, the list still has the same entries, only spread over
// one more block.
ProgramList::InsertOutcome ProgramList::insert(int channel, const ProgramFields& fields, std::string_view name)
{
    if (m_blocks.empty()) {
        startBlock(channel, fields, name);
        ++m_size;
        return InsertOutcome::Inserted;
    }
    std::size_t block = blockFor(channel);
    std::size_t index = lowerBound(block, channel);
    {
        const Block& b = *m_blocks[block];
        // index may equal count, and the channel there is uninitialised, so the bound is tested
        // first.
        if (index != b.count && b.channels[index] == channel)
            return InsertOutcome::ChannelInUse;
        if (b.count == kBlockSize) {
            // Above the highest channel of a full last block: a new block is started instead of a
            // split, so ascending input leaves full blocks behind rather than half-full ones.
            if (index == kBlockSize && block + 1 == m_blocks.size()) {
                startBlock(channel, fields, name);
                ++m_size;
                return InsertOutcome::Inserted;
            }
            // The upper half's lowest channel is above channel when index is
            // kHalfBlock, so the entry goes into the lower half then.
            split(block);
            // Index 100 becomes 36 in the upper block; index 64 stays in the lower block, at its
            // new end. An index moved to the upper block is thus at least 1 and leaves that
            // block's lowest channel alone.
            if (index > kHalfBlock) {
                ++block;
                index -= kHalfBlock;
            }
        }
    }
    place(*m_blocks[block], index, channel, fields, name);
    if (index == 0)
        m_lowest[block] = channel;  // only below the first block's lowest
    ++m_size;
    return InsertOutcome::Inserted;
}

ProgramList::InsertOutcome ProgramList::append(int channel, const ProgramFields& fields, std::string_view name)
{
    if (m_blocks.empty())
        return insert(channel, fields, name);
    Block& last = *m_blocks.back();
    // The list is ascending, so one comparison with the last channel settles it. An equal channel
    // also goes to insert, which finds it and refuses it.
    if (channel <= last.channels[last.count - 1])
        return insert(channel, fields, name);
    // The last block holds at least one entry, so this never lands at index 0 and m_lowest needs
    // no update.
    if (last.count < kBlockSize)
        place(last, last.count, channel, fields, name);
    else
        startBlock(channel, fields, name);
    ++m_size;
    return InsertOutcome::Inserted;
}

void ProgramList::expect(std::size_t entries)
{
    // For 300 entries on an empty list: 0 + 300 / 128 + 1 = 3 places. Only the directory grows;
    // the blocks are allocated as they are needed.
    const std::size_t blocks = m_blocks.size() + entries / kBlockSize + 1;
    m_blocks.reserve(blocks);
    m_lowest.reserve(blocks);
}

ProgramList::RemoveOutcome ProgramList::remove(int channel) noexcept
{
    if (m_blocks.empty())
        return RemoveOutcome::NoSuchChannel;
    const std::size_t block = blockFor(channel);
    Block& b = *m_blocks[block];
    const std::size_t index = lowerBound(block, channel);
    if (index == b.count || b.channels[index] != channel)
        return RemoveOutcome::NoSuchChannel;
    Slot* const slots = b.slots();
    // Read before the memmove overwrites the slot. The name's bytes stay in the block's storage
    // and are only counted as dead; place reclaims them later.
    if (const std::uint32_t size = slots[index].nameSize; size > kInlineName)
        b.deadNames += size;
    const std::size_t after = b.count - index - 1;
    std::memmove(b.channels.data() + index, b.channels.data() + index + 1, after * sizeof(int));
    std::memmove(slots + index, slots + index + 1, after * sizeof(Slot));
    --b.count;
    // Groups before the removed index keep their first channel. Removing index 20 leaves the mark
    // at index 16 alone and renews those from index 32 on.
    b.mark(index / kGroup);
    --m_size;
    // Both arrays lose the same position to stay parallel. Erasing from m_blocks frees the block,
    // so b must not be used afterwards.
    if (b.count == 0) {
        erase(m_blocks, block);
        erase(m_lowest, block);
    } else if (index == 0) {
        m_lowest[block] = b.channels[0];
    }
    return RemoveOutcome::Removed;
}

std::optional<ProgramList::Entry> ProgramList::find(int channel) const noexcept
{
    if (m_blocks.empty())
        return std::nullopt;
    const std::size_t block = blockFor(channel);
    const Block& b = *m_blocks[block];
    const std::size_t index = lowerBound(block, channel);
    if (index == b.count || b.channels[index] != channel)
        return std::nullopt;
    return entryAt(b, index);
}

// `after` need not be in the list. If it is below the lowest channel, blockFor gives block 0 and
// the search gives index 0, the first entry.
std::optional<ProgramList::Entry> ProgramList::next(int after) const noexcept
{
    if (m_blocks.empty())
        return std::nullopt;
    const std::size_t block = blockFor(after);
    const Block& b = *m_blocks[block];
    const std::size_t index = b.search(after, Block::Bound::Upper);
    if (index != b.count)
        return entryAt(b, index);
    // Every channel of a later block is at least its lowest, which is above after.
    if (block + 1 == m_blocks.size())
        return std::nullopt;
    return entryAt(*m_blocks[block + 1], 0);
}

int ProgramList::lowestChannel() const noexcept
{
    return m_lowest.empty() ? 0 : m_lowest.front();
}

ProgramList::const_iterator ProgramList::upperBound(int after) const noexcept
{
    if (m_blocks.empty())
        return end();
    const std::size_t block = blockFor(after);
    const std::size_t index = m_blocks[block]->search(after, Block::Bound::Upper);
    if (index != m_blocks[block]->count)
        return {m_blocks.data() + block, index};
    // Every channel of a later block is above after (see next).
    return {m_blocks.data() + block + 1, 0};
}

int ProgramList::highestChannel() const noexcept
{
    return m_blocks.empty() ? 0 : m_blocks.back()->channels[m_blocks.back()->count - 1];
}

void ProgramList::clear() noexcept
{
    m_blocks.clear();
    m_lowest.clear();
    m_size = 0;
}

bool operator==(const ProgramList& a, const ProgramList& b) noexcept
{
    // The size check keeps b's iterator from running past its end. Entries are compared by
    // content, so lists with different block boundaries or name offsets can be equal.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](const ProgramList::Entry& x, const ProgramList::Entry& y) {
               return x.channel == y.channel && x.fields == y.fields && x.name == y.name;
           });
}

std::size_t ProgramList::blockFor(int channel) const noexcept
{
    // A binary search without branches (a conditional move a step), over a
    // directory that stays in the cache.
    const int* base = m_lowest.data();
    std::size_t n = m_lowest.size();
    // The answer stays within the n elements from base. With lowest channels 1, 129, 257 and
    // channel 200: n = 3 moves base to 129, n = 2 sees 257 and stays, n = 1 ends at block 1.
    while (n > 1) {
        const std::size_t half = n / 2;
        base = base[half] <= channel ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - m_lowest.data());
}

std::size_t ProgramList::lowerBound(std::size_t block, int channel) const noexcept
{
    const Block& b = *m_blocks[block];
    // Where the block's channels run without gaps up to channel, channel's
    // place is its distance from the block's lowest. The entry is asked for
    // at once, so that it arrives while its channel is checked.
    const long long guess = static_cast<long long>(channel) - m_lowest[block];
    if (guess >= 0 && guess < static_cast<long long>(kBlockSize)) {
        const auto at = static_cast<std::size_t>(guess);
        const auto* slot = reinterpret_cast<const char*>(b.slots() + at);
        __builtin_prefetch(slot);
        // A slot is 96 bytes and can span two cache lines, so its first and last bytes are both
        // requested.
        __builtin_prefetch(slot + sizeof(Slot) - 1);
        // The guess may lie beyond count, where channels are uninitialised. With gaps in the
        // numbering the comparison fails and the full search decides.
        if (at < b.count && b.channels[at] == channel)
            return at;
    }
    return b.search(channel, Block::Bound::Lower);
}

void ProgramList::reserveBlock()
{
    if (m_blocks.size() == m_blocks.capacity()) {
        // Doubling (8, 16, 32 ...) keeps the cost of growing the directory amortised.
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
    Slot* const slots = block.slots();
    const bool inlineName = name.size() <= kInlineName;
    // Only a long name grows the storage, so only then is it worth repacking. With 1000 bytes of
    // which 600 are dead, the 400 live ones are copied; the copy is always smaller than the waste
    // it removes.
    if (!inlineName && block.deadNames > block.names.size() / 2) {
        std::string names;
        std::vector<std::uint32_t> offsets;
        packNames(block, 0, block.count, names, offsets);
        // packNames lists the offsets in slot order, so walking the long names in the same order
        // pairs them up. Offsets and storage change together, with nothing that throws in between.
        auto offset = offsets.begin();
        for (std::size_t i = 0; i < block.count; ++i) {
            if (slots[i].nameSize > kInlineName)
                slots[i].nameOffset = *offset++;
        }
        block.names.swap(names);
        block.deadNames = 0;
    }
    // Written as a subtraction so that the sum cannot overflow. It also keeps the name's size and
    // offset within the 32 bits the slot has for them.
    if (!inlineName && name.size() > UINT32_MAX - block.names.size())
        throw std::bad_alloc();
    Slot slot;
    slot.fields = fields;
    slot.nameSize = static_cast<std::uint32_t>(name.size());
    if (inlineName) {
        std::memcpy(slot.inlineName, name.data(), name.size());
    } else {
        // Taken before the append, so it is where the name will start.
        slot.nameOffset = static_cast<std::uint32_t>(block.names.size());
        block.names.append(name);
    }
    // Appending (as loading and building a list do) moves nothing.
    if (const std::size_t after = block.count - index; after != 0) {
        std::memmove(block.channels.data() + index + 1, block.channels.data() + index, after * sizeof(int));
        std::memmove(slots + index + 1, slots + index, after * sizeof(Slot));
    }
    block.channels[index] = channel;
    std::memcpy(slots + index, &slot, sizeof(Slot));
    ++block.count;
    // An insertion at index 20 leaves the mark at index 16 as it is; the groups from index 32 on
    // now begin with a different channel.
    block.mark(index / kGroup);
}

// The block is completed before the directory learns of it, so a throw leaves the list unchanged.
// Counting the entry in m_size is left to the caller.
void ProgramList::startBlock(int channel, const ProgramFields& fields, std::string_view name)
{
    reserveBlock();
    BlockPtr block = std::make_unique<Block>();
    // Names like the last block's, so that a block being filled rarely grows.
    if (!m_blocks.empty()) {
        const std::size_t last = m_blocks.back()->names.size();
        block->names.reserve(last + last / 8);
    }
    place(*block, 0, channel, fields, name);
    // Nothing below throws: room for both was made above.
    m_lowest.push_back(channel);
    m_blocks.push_back(std::move(block));
}

void ProgramList::split(std::size_t index)
{
    reserveBlock();
    Block& lower = *m_blocks[index];
    BlockPtr upper = std::make_unique<Block>();
    upper->count = static_cast<std::uint32_t>(lower.count - kHalfBlock);
    std::memcpy(upper->channels.data(), lower.channels.data() + kHalfBlock, upper->count * sizeof(int));
    std::memcpy(upper->slots(), lower.slots() + kHalfBlock, upper->count * sizeof(Slot));
    // The copied slots still carry offsets into the lower block's storage, so the long names are
    // packed into the new block and the offsets rewritten.
    std::vector<std::uint32_t> offsets;
    packNames(lower, kHalfBlock, lower.count, upper->names, offsets);
    auto offset = offsets.begin();
    Slot* const upperSlots = upper->slots();
    for (std::size_t i = 0; i < upper->count; ++i) {
        if (upperSlots[i].nameSize > kInlineName)
            upperSlots[i].nameOffset = *offset++;
    }
    upper->mark(0);
    // The lower half is packed aside, because the slots still point into the old storage until the
    // swap below.
    std::string lowerNames;
    packNames(lower, 0, kHalfBlock, lowerNames, offsets);
    // Nothing below throws: the lower half keeps its entries and sheds the
    // rest to the new block.
    lower.count = kHalfBlock;
    offset = offsets.begin();
    Slot* const lowerSlots = lower.slots();
    for (std::size_t i = 0; i < lower.count; ++i) {
        if (lowerSlots[i].nameSize > kInlineName)
            lowerSlots[i].nameOffset = *offset++;
    }
    lower.names.swap(lowerNames);
    lower.deadNames = 0;
    lower.mark(0);
    const auto at = static_cast<std::ptrdiff_t>(index) + 1;
    // The upper block's lowest channel is read before the block is moved into the directory.
    // reserveBlock has made the room, so neither insert reallocates.
    m_lowest.insert(m_lowest.begin() + at, upper->channels[0]);
    m_blocks.insert(m_blocks.begin() + at, std::move(upper));
}

// A first pass adds up the sizes so that each output is allocated once; the second copies. Long
// names of 50 and 60 bytes with a short one between them get offsets 0 and 50. names is cleared
// first, so it must not be from's own storage.
void ProgramList::packNames(
    const Block& from, std::size_t first, std::size_t last, std::string& names, std::vector<std::uint32_t>& offsets)
{
    const Slot* const slots = from.slots();
    std::size_t total = 0;
    std::size_t count = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (const std::uint32_t size = slots[i].nameSize; size > kInlineName) {
            total += size;
            ++count;
        }
    }
    names.clear();
    names.reserve(total);
    offsets.clear();
    offsets.reserve(count);
    for (std::size_t i = first; i < last; ++i) {
        const Slot& slot = slots[i];
        if (slot.nameSize > kInlineName) {
            offsets.push_back(static_cast<std::uint32_t>(names.size()));
            names.append(from.names, slot.nameOffset, slot.nameSize);
        }
    }
}

// Take channels 10, 20 ... 400: the marks are 10, 170, 330. For 200, Lower counts one mark below
// it, so group 1 starts at index 16; 170, 180 and 190 are below 200, giving 19. Upper also counts
// 200 itself and gives 20.
std::size_t ProgramList::Block::search(int channel, Bound bound) const noexcept
{
    // The last group whose first channel is below channel (not above it, for
    // Upper): the answer is in that group or right after it. Counted, not
    // searched, so there is no branch to mispredict.
    const std::size_t groups = (count + kGroup - 1) / kGroup;
    std::size_t group = 0;
    if (bound == Bound::Lower) {
        for (std::size_t g = 1; g < kMarks; ++g)
            group += static_cast<std::size_t>((g < groups) & (marks[g] < channel));
    } else {
        for (std::size_t g = 1; g < kMarks; ++g)
            group += static_cast<std::size_t>((g < groups) & (marks[g] <= channel));
    }
    const std::size_t first = group * kGroup;
    const std::size_t last = std::min<std::size_t>(count, first + kGroup);
    std::size_t index = first;
    if (bound == Bound::Lower) {
        for (std::size_t i = first; i < last; ++i)
            index += static_cast<std::size_t>(channels[i] < channel);
    } else {
        for (std::size_t i = first; i < last; ++i)
            index += static_cast<std::size_t>(channels[i] <= channel);
    }
    return index;
}

void ProgramList::Block::mark(std::size_t from) noexcept
{
    // Only the groups in use are ever searched.
    for (std::size_t first = from * kGroup; first < count; first += kGroup)
        marks[first / kGroup] = channels[first];
}
