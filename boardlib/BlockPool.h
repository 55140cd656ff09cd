#pragma once
// Storage for items of one fixed size (the program list's blocks), handed out
// one at a time from a few large slabs rather than one allocation each.
//
// Slabs grow from a few items to about 8 MiB as the pool fills; storage that
// has been given back is handed out again first. A slab of 4 MiB or more asks
// the kernel for huge pages (madvise MADV_HUGEPAGE) over its 2 MiB-aligned
// part: a list of a million entries then fits in a few dozen TLB entries, so
// a random lookup waits for memory once per cache line, not also for a page
// walk. Storage never handed out stays untouched, and so takes no memory
// (beyond the rest of one huge page per slab). The pool only stores bytes:
// the caller constructs and destroys its items there.
//
// Thread-safe: lists filled on several threads at once may share one pool
// (each call takes the pool's lock; a call comes once per block).

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class BlockPool {
public:
    static constexpr std::size_t kAlignment = 64;

    // itemSize: a multiple of kAlignment.
    explicit BlockPool(std::size_t itemSize) noexcept : m_itemSize(itemSize) {}
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() = default;

    // Uninitialised storage for one item, kAlignment-aligned. Throws
    // std::bad_alloc (the pool unchanged).
    void* take();
    // A hint: about `items` more items will be taken (on top of what earlier
    // hints announced and no slab has taken yet), so the next slab may as
    // well hold that many, up to its largest size.
    void expect(std::size_t items) noexcept;
    // Gives back storage from take (its item already destroyed).
    void give(void* item) noexcept;
    // Takes over all of other's storage, handed out or not; other is left
    // empty. Storage handed out by either stays valid; other's must not be
    // given back to other any more. Throws std::bad_alloc (both unchanged).
    void adopt(BlockPool& other);
    // Frees every slab; nothing handed out may be in use any more.
    void clear() noexcept;

private:
    // A slab is mapped memory of its own (mmap), not the heap's: unmapped
    // when freed, it is back with the system at once, whichever thread
    // filled it.
    struct Slab {
        std::byte* bytes = nullptr;
        std::size_t size = 0;

        Slab(std::byte* start, std::size_t length) noexcept : bytes(start), size(length) {}
        Slab(Slab&& other) noexcept;
        Slab& operator=(Slab&& other) noexcept;
        Slab(const Slab&) = delete;
        Slab& operator=(const Slab&) = delete;
        ~Slab();
    };
    // A new slab of at least `bytes`, 2 MiB-aligned when it is large enough
    // for huge pages. Throws std::bad_alloc.
    static Slab map(std::size_t bytes);

    std::mutex m_mutex;
    std::size_t m_itemSize;
    std::vector<Slab> m_slabs;
    std::vector<void*> m_free;         // given back; room reserved for every item
    std::size_t m_capacity = 0;        // items in all slabs
    std::byte* m_untouched = nullptr;  // the first of the newest slab's items never handed out
    std::size_t m_untouchedCount = 0;
    std::byte* m_populated = nullptr;  // the newest slab's memory is mapped in up to here
    std::byte* m_slabEnd = nullptr;
    std::size_t m_expected = 0;
};
