#pragma once
// The program list in memory: entries keyed and ordered by channel number.
//
// The entries lie in channel order in blocks of at most kBlockSize. A block
// is one allocation of its own: its channels in one array and the entries
// (fields and name) in a second, in the same order. A name of up to
// kInlineName bytes lies in its entry; a longer one in the block's name
// storage. The directory is two arrays: each block's lowest channel (a few
// kilobytes of ints, searched without branches) and a pointer to each block.
//
// A lookup is a binary search of the directory, then one look at the block:
// where the block's channels run without gaps (as they mostly do), the
// entry's place is its channel's distance from the block's lowest one, so the
// entry is fetched at once, together with the channel that confirms it.
// Otherwise the block's marks (each 16th channel) and one group of 16
// channels are searched. Either way O(log n), with one or three waits for
// memory on a large list. insert and remove are O(log n) plus moving at most
// one block's entries (kBlockSize, a constant). When a block splits (at most
// once in kBlockSize / 2 inserts into it) or empties, the directory entries
// after it move by one place: n / kBlockSize entries of 12 bytes, so
// amortised O(n / kBlockSize^2) per insert, a few bytes a call at 1M
// entries (bench/ BM_SetRandomOrder measures it).
// Appending above the highest channel (as a store is read) is amortised O(1)
// and fills each block to the brim.
//
// A block emptied by removals is freed; blocks are not merged otherwise.
// The long names of one block must stay below 4 GiB in all; insert throws
// std::bad_alloc beyond that.

#include "boardlib/ProgramFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct TunProgDataTag;

class ProgramList {
public:
    // The most entries one block holds.
    static constexpr std::size_t kBlockSize = 128;

    // One entry as the list holds it; valid until the list next changes.
    struct Entry {
        int channel;
        const ProgramFields& fields;
        std::string_view name;

        // Fills every field of record, its name included. The name is
        // assigned first: when that throws std::bad_alloc, record is unchanged.
        void toRecord(TunProgDataTag& record) const;
    };

    enum class InsertOutcome { Inserted, ChannelInUse };
    enum class RemoveOutcome { Removed, NoSuchChannel };

private:
    static constexpr std::size_t kInlineName = 40;
    // 96 bytes: an entry and most names in a cache line and a half.
    struct Slot {
        ProgramFields fields;
        std::uint32_t nameSize;
        union {
            char inlineName[kInlineName];  // nameSize <= kInlineName
            std::uint32_t nameOffset;      // into Block::names, for longer names
        };
    };
    static_assert(std::is_trivially_copyable_v<Slot>);
    // The channels come in groups of kGroup; a block's marks hold each
    // group's first channel, so a search reads the marks' one cache line and
    // then one group's, not the whole channel array.
    static constexpr std::size_t kGroup = 16;
    static constexpr std::size_t kMarks = kBlockSize / kGroup;
    struct Block {
        // The arrays are left uninitialised: only [0, count) is ever read.
        Block() noexcept {}  // NOLINT(modernize-use-equals-default): = default would zero the arrays

        std::uint32_t count = 0;
        std::uint32_t deadNames = 0;                       // bytes of names no slot refers to any more
        std::array<int, kMarks> marks{};                   // channels[g * kGroup] for the groups in use
        std::string names;                                 // the long names' bytes, in no particular order
        alignas(64) std::array<int, kBlockSize> channels;  // ascending
        // channels[i]'s entry, as raw storage: slots are copied in and moved
        // about with memcpy and memmove (Slot is trivially copyable).
        alignas(64) std::array<std::byte, kBlockSize * sizeof(Slot)> slotBytes;

        Slot* slots() noexcept { return std::launder(reinterpret_cast<Slot*>(slotBytes.data())); }
        const Slot* slots() const noexcept { return std::launder(reinterpret_cast<const Slot*>(slotBytes.data())); }
        // The index of the first channel not below channel, of the first
        // channel above it with Bound::Upper.
        enum class Bound { Lower, Upper };
        std::size_t search(int channel, Bound bound) const noexcept;
        // Brings the marks up to date from group `from` on.
        void mark(std::size_t from) noexcept;
    };
    using BlockPtr = std::unique_ptr<Block>;

public:
    // In ascending channel order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        const_iterator() = default;
        Entry operator*() const noexcept { return entryAt(**m_block, m_index); }
        const_iterator& operator++() noexcept
        {
            if (++m_index == (*m_block)->count) {
                ++m_block;
                m_index = 0;
            }
            return *this;
        }
        const_iterator operator++(int) noexcept
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class ProgramList;
        const_iterator(const BlockPtr* block, std::size_t index) noexcept : m_block(block), m_index(index) {}
        const BlockPtr* m_block = nullptr;
        std::size_t m_index = 0;
    };

    ProgramList() noexcept = default;
    ProgramList(ProgramList&& other) noexcept;
    ProgramList& operator=(ProgramList&& other) noexcept;
    ProgramList(const ProgramList&) = delete;
    ProgramList& operator=(const ProgramList&) = delete;
    ~ProgramList() = default;

    // Adds an entry under channel unless that channel is taken; an existing
    // entry is never overwritten. Throws std::bad_alloc (list unchanged).
    InsertOutcome insert(int channel, const ProgramFields& fields, std::string_view name);
    // Like insert, but cheap when channel is above every channel so far.
    InsertOutcome append(int channel, const ProgramFields& fields, std::string_view name);
    // A hint: about `entries` more entries will be appended, so the
    // directory makes room for their blocks at once. Throws std::bad_alloc.
    void expect(std::size_t entries);
    RemoveOutcome remove(int channel) noexcept;
    // A new channel for an entry, beside the entry's place in the list's
    // ascending order (0 for the first).
    using Placement = std::pair<int, std::uint32_t>;
    // Gives the entry at each placement's place that placement's channel and
    // removes every entry no placement names, in the list's own blocks:
    // entries are moved, never copied beside the old list. The placements
    // are in strictly ascending channel order, from 1 up, and name distinct
    // places below size(). Throws std::bad_alloc (list unchanged).
    void reshape(std::span<const Placement> placements);
    // The entry of channel.
    std::optional<Entry> find(int channel) const noexcept;
    // The entry with the lowest channel above `after`.
    std::optional<Entry> next(int after) const noexcept;

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    // The lowest channel number, 0 for an empty list.
    int lowestChannel() const noexcept;
    // The highest channel number, 0 for an empty list.
    int highestChannel() const noexcept;
    void clear() noexcept;

    const_iterator begin() const noexcept { return {m_blocks.data(), 0}; }
    // The first entry with a channel above `after` (end() when none is).
    const_iterator upperBound(int after) const noexcept;
    const_iterator end() const noexcept { return {m_blocks.data() + m_blocks.size(), 0}; }

    friend bool operator==(const ProgramList& a, const ProgramList& b) noexcept;

private:
    static Entry entryAt(const Block& block, std::size_t index) noexcept
    {
        const Slot& slot = block.slots()[index];
        const std::string_view name = slot.nameSize <= kInlineName
            ? std::string_view(slot.inlineName, slot.nameSize)
            : std::string_view(block.names).substr(slot.nameOffset, slot.nameSize);
        return {block.channels[index], slot.fields, name};
    }
    // The index of the block that holds channel if any entry does: the last
    // one whose lowest channel is not above channel, or the first. The list
    // is not empty.
    std::size_t blockFor(int channel) const noexcept;
    // The index in block (number `block` in the directory) of the first
    // channel not below channel.
    std::size_t lowerBound(std::size_t block, int channel) const noexcept;
    // Makes room for one more block in the directory.
    void reserveBlock();
    // Puts the entry at index of block, which has room for it.
    static void place(Block& block, std::size_t index, int channel, const ProgramFields& fields, std::string_view name);
    // A new block after the last one, holding the entry alone.
    void startBlock(int channel, const ProgramFields& fields, std::string_view name);
    // Moves the upper half of the full block at index into a new block after it.
    void split(std::size_t index);
    // Copies the long names of slots [first, last) of from into names,
    // closing up the gaps; offsets gets each one's new place, in order.
    static void packNames(const Block& from, std::size_t first, std::size_t last, std::string& names,
        std::vector<std::uint32_t>& offsets);
    // The slot at a place counted over every block's kBlockSize slots.
    Slot& slotAt(std::uint32_t at) noexcept { return m_blocks[at / kBlockSize]->slots()[at % kBlockSize]; }
    // reshape's steps (ProgramListReshape.cpp).
    struct Reshaping;
    void moveSlots(Reshaping& r) noexcept;
    void settle(const Reshaping& r, std::span<const Placement> placements, std::vector<std::string>& names) noexcept;

    // m_lowest[i] is the lowest channel of block m_blocks[i]; no block is empty.
    std::vector<int> m_lowest;
    std::vector<BlockPtr> m_blocks;
    std::size_t m_size = 0;
};
