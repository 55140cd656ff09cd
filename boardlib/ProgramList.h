#pragma once
// The program list in memory: entries keyed and ordered by channel number.
//
// The entries lie in channel order in blocks of at most kBlockSize: each
// block keeps its channels (with where each name is) in one array, the
// packed fields in a second and the names' bytes in a third, so a lookup
// searches a few kilobytes of channels and then reads one entry. The blocks
// hang in a balanced tree by their lowest channel. find and next are
// O(log n); insert and remove are O(log n) plus moving at most one block's
// entries, a constant. Appending above the highest channel (as a store is
// read) is amortised O(1) and fills each block to the brim.
//
// A block emptied by removals is freed; blocks are not merged otherwise.
// The names of one block must stay below 4 GiB in all; insert throws
// std::bad_alloc beyond that.

#include "boardlib/ProgramFields.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TunProgDataTag;

class ProgramList {
public:
    // The most entries one block holds.
    static constexpr std::size_t kBlockSize = 256;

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
    struct Key {
        int channel;
        std::uint32_t nameOffset;  // into Block::names
        std::uint32_t nameSize;
    };
    struct Block {
        std::vector<Key> keys;              // ascending channels
        std::vector<ProgramFields> fields;  // keys[i]'s fields at fields[i]
        std::string names;                  // the names' bytes, in no particular order
        std::size_t deadNames = 0;          // bytes of names no key refers to any more
    };
    // Keyed by a lower bound of the block's channels; the first block's key
    // is INT_MIN, so every channel has a block to go in. No block is empty.
    using Blocks = std::map<int, Block>;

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
        Entry operator*() const noexcept;
        const_iterator& operator++() noexcept;
        const_iterator operator++(int) noexcept;
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class ProgramList;
        const_iterator(Blocks::const_iterator block, std::size_t index) noexcept : m_block(block), m_index(index) {}
        Blocks::const_iterator m_block;
        std::size_t m_index = 0;
    };

    // Adds an entry under channel unless that channel is taken; an existing
    // entry is never overwritten. Throws std::bad_alloc (list unchanged).
    InsertOutcome insert(int channel, const ProgramFields& fields, std::string_view name);
    // Like insert, but cheap when channel is above every channel so far.
    InsertOutcome append(int channel, const ProgramFields& fields, std::string_view name);
    RemoveOutcome remove(int channel) noexcept;
    // The entry of channel.
    std::optional<Entry> find(int channel) const noexcept;
    // The entry with the lowest channel above `after`.
    std::optional<Entry> next(int after) const noexcept;

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    // The highest channel number, 0 for an empty list.
    int highestChannel() const noexcept;
    void clear() noexcept;

    const_iterator begin() const noexcept { return {m_blocks.begin(), 0}; }
    const_iterator end() const noexcept { return {m_blocks.end(), 0}; }

    friend bool operator==(const ProgramList& a, const ProgramList& b) noexcept;

private:
    static Entry entryAt(const Block& block, std::size_t index) noexcept;
    // The block that holds channel if any entry does. The list is not empty.
    Blocks::iterator blockFor(int channel) noexcept;
    Blocks::const_iterator blockFor(int channel) const noexcept;
    // Puts the entry at keys[index] of block, which has room for it.
    static void place(Block& block, std::size_t index, int channel, const ProgramFields& fields, std::string_view name);
    // A new block after the last one, holding the entry alone.
    void startBlock(int key, int channel, const ProgramFields& fields, std::string_view name);
    // Moves the upper half of a full block into a new block after it.
    void split(Blocks::iterator block);
    // Copies the names that keys refer to into names, closing up the gaps.
    static void packNames(
        const Block& from, std::size_t first, std::size_t last, std::string& names, std::vector<Key>& keys);

    Blocks m_blocks;
    std::size_t m_size = 0;
};
