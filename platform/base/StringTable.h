#pragma once
// The process's table of shared strings behind CString handles.
//
// A slot is one cache line: the reference count, the text's length and, for
// a text of up to kInlineText bytes, the text itself with its NUL; a longer
// text has a buffer of its own, freed with the slot. So a short string costs
// no allocation of its own, neither when it is made nor when it goes, and a
// list's names made one after the other lie one after the other in memory.
// Slots come in chunks of kChunkSlots that never move, so a slot's text stays
// where it is while the table grows. A freed slot goes on a free list
// threaded through the free slots themselves, and is reused first; the
// chunks stay until the process ends (as many as were once in use together).
// Handle 0 is the shared empty string.
//
// Not thread-safe: the table takes no locks (see CString).

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class StringTable {
public:
    // Texts up to this many bytes lie in their slot.
    static constexpr std::size_t kInlineText = 47;

    static StringTable& instance();

    // A new slot holding text with one reference; an empty text gives 0.
    // Throws std::bad_alloc (the table unchanged).
    std::uint32_t create(std::string_view text);
    void addRef(std::uint32_t handle) noexcept
    {
        if (handle != 0)
            ++slot(handle).refs;
    }
    void release(std::uint32_t handle) noexcept
    {
        if (handle != 0 && --slot(handle).refs == 0)
            freeSlot(handle);
    }
    // A handle that this caller may write to: the same one when it is the only
    // reference, otherwise a fresh copy (and one reference less on the old one).
    std::uint32_t makeUnique(std::uint32_t handle);
    // Writes text over the text of handle, which is not 0 and holds the only
    // reference; its buffer is kept when large enough. text may lie inside
    // that same text. Throws std::bad_alloc (the text unchanged).
    void assign(std::uint32_t handle, std::string_view text);
    // Appends text to the text of handle (not 0, the only reference); text
    // may lie inside that same text. Throws std::bad_alloc (unchanged).
    void append(std::uint32_t handle, std::string_view text);

    // The text, valid until the slot's text is next written or freed.
    std::string_view view(std::uint32_t handle) const noexcept
    {
        const Slot& s = slot(handle);
        return {s.data(), s.size};
    }
    // The same text, ended by a NUL.
    const char* cString(std::uint32_t handle) const noexcept { return slot(handle).data(); }
    std::uint32_t refCount(std::uint32_t handle) const noexcept { return slot(handle).refs; }
    // Slots in use, the shared empty string not counted (for leak tests).
    std::size_t liveCount() const noexcept { return m_live; }

private:
    StringTable();

    struct alignas(64) Slot {
        std::unique_ptr<char[]> heap;  // the text and a NUL when longer than kInlineText; else null
        std::uint32_t refs = 0;        // 0: a free slot
        std::uint32_t size = 0;        // the text's bytes; a free slot's: the next free handle (0: none)
        union {
            char inlineText[kInlineText + 1] = {};  // without heap: the text and a NUL
            std::uint32_t heapCapacity;             // with heap: the bytes it holds, its NUL not counted
        };

        const char* data() const noexcept { return heap ? heap.get() : inlineText; }
        char* data() noexcept { return heap ? heap.get() : inlineText; }
        std::size_t capacity() const noexcept { return heap ? heapCapacity : kInlineText; }
    };
    static_assert(sizeof(Slot) == 64);
    static constexpr unsigned kChunkShift = 10;
    static constexpr std::uint32_t kChunkSlots = std::uint32_t{1} << kChunkShift;

    // One object, not an array: its pointer is the allocation's start (no
    // array cookie), which leak checkers see as reachable.
    struct Chunk {
        std::array<Slot, kChunkSlots> slots;
    };

    Slot& slot(std::uint32_t handle) noexcept
    {
        return m_chunks[handle >> kChunkShift]->slots[handle & (kChunkSlots - 1)];
    }
    const Slot& slot(std::uint32_t handle) const noexcept
    {
        return m_chunks[handle >> kChunkShift]->slots[handle & (kChunkSlots - 1)];
    }
    // Frees the slot of handle, whose last reference went.
    void freeSlot(std::uint32_t handle) noexcept;
    // A buffer for size bytes and a NUL. Throws std::bad_alloc.
    static std::unique_ptr<char[]> buffer(std::size_t size);

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::uint32_t m_used = 0;      // slots ever handed out, handle 0 included
    std::uint32_t m_freeHead = 0;  // the first free slot (0: none)
    std::size_t m_live = 0;
};
