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
// Not thread-safe; pools on different threads are independent.

#include <cstddef>
#include <memory>
#include <vector>

class BlockPool {
public:
    static constexpr std::size_t kAlignment = 64;

    // itemSize: a multiple of kAlignment.
    explicit BlockPool(std::size_t itemSize) noexcept : m_itemSize(itemSize) {}
    BlockPool(BlockPool&& other) noexcept;
    BlockPool& operator=(BlockPool&& other) noexcept;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() = default;

    // Uninitialised storage for one item, kAlignment-aligned. Throws
    // std::bad_alloc (the pool unchanged).
    void* take();
    // Gives back storage from take (its item already destroyed).
    void give(void* item) noexcept;
    // Takes over all of other's storage, handed out or not; other is left
    // empty. Storage handed out by either stays valid. Throws std::bad_alloc
    // (both unchanged).
    void adopt(BlockPool& other);
    // Frees every slab; nothing handed out may be in use any more.
    void clear() noexcept;

private:
    struct Release {
        void operator()(std::byte* slab) const noexcept;
    };
    using Slab = std::unique_ptr<std::byte[], Release>;

    std::size_t m_itemSize;
    std::vector<Slab> m_slabs;
    std::vector<void*> m_free;     // given back; room reserved for every item
    std::size_t m_capacity = 0;      // items in all slabs
    std::byte* m_untouched = nullptr;  // the first of the newest slab's items never handed out
    std::size_t m_untouchedCount = 0;
};
