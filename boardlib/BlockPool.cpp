#include "boardlib/BlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kFirstSlabItems = 8;
constexpr std::size_t kMaxSlabBytes = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeSlabBytes = std::size_t{4} << 20;

}  // namespace

void BlockPool::Release::operator()(std::byte* slab) const noexcept
{
    ::operator delete[](slab, std::align_val_t{kAlignment});
}

BlockPool::BlockPool(BlockPool&& other) noexcept : m_itemSize(other.m_itemSize)
{
    *this = std::move(other);
}

BlockPool& BlockPool::operator=(BlockPool&& other) noexcept
{
    if (this != &other) {
        m_itemSize = other.m_itemSize;
        m_slabs = std::exchange(other.m_slabs, {});
        m_free = std::exchange(other.m_free, {});
        m_capacity = std::exchange(other.m_capacity, 0);
        m_untouched = std::exchange(other.m_untouched, nullptr);
        m_untouchedCount = std::exchange(other.m_untouchedCount, 0);
    }
    return *this;
}

void* BlockPool::take()
{
    if (!m_free.empty()) {
        void* item = m_free.back();
        m_free.pop_back();
        return item;
    }
    if (m_untouchedCount == 0) {
        // Each slab as large as all before it, up to kMaxSlabBytes.
        const std::size_t items
            = std::clamp(m_capacity, kFirstSlabItems, std::max<std::size_t>(1, kMaxSlabBytes / m_itemSize));
        const std::size_t bytes = items * m_itemSize;
        m_slabs.reserve(m_slabs.size() + 1);
        m_free.reserve(m_capacity + items);  // so that give() never allocates
        Slab slab(static_cast<std::byte*>(::operator new[](bytes, std::align_val_t{kAlignment})));
        if (bytes >= kHugeSlabBytes) {
            // Only a hint: without it (or without huge pages) the slab works the same.
            const auto start = reinterpret_cast<std::uintptr_t>(slab.get());
            const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
            const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
            if (last > first)
                ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
        m_untouched = slab.get();
        m_untouchedCount = items;
        m_slabs.push_back(std::move(slab));
        m_capacity += items;
    }
    void* item = m_untouched;
    m_untouched += m_itemSize;
    --m_untouchedCount;
    return item;
}

void BlockPool::give(void* item) noexcept
{
    m_free.push_back(item);  // within the capacity reserved for every item
}

void BlockPool::adopt(BlockPool& other)
{
    m_slabs.reserve(m_slabs.size() + other.m_slabs.size());
    m_free.reserve(m_capacity + other.m_capacity);
    // Nothing below throws.
    for (Slab& slab : other.m_slabs)
        m_slabs.push_back(std::move(slab));
    m_free.insert(m_free.end(), other.m_free.begin(), other.m_free.end());
    for (std::size_t i = 0; i < other.m_untouchedCount; ++i)
        m_free.push_back(other.m_untouched + i * m_itemSize);
    m_capacity += other.m_capacity;
    other.m_slabs.clear();
    other.m_free.clear();
    other.m_capacity = 0;
    other.m_untouched = nullptr;
    other.m_untouchedCount = 0;
}

void BlockPool::clear() noexcept
{
    m_slabs.clear();
    m_free.clear();
    m_capacity = 0;
    m_untouched = nullptr;
    m_untouchedCount = 0;
}
