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
// How much memory is mapped in at once ahead of the items handed out: one
// system call instead of a page fault per page, and little more than that
// mapped in and not yet used.
constexpr std::size_t kPopulateStep = std::size_t{256} << 10;

}  // namespace

BlockPool::Slab::Slab(Slab&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)),
      size(std::exchange(other.size, 0))
{}

BlockPool::Slab& BlockPool::Slab::operator=(Slab&& other) noexcept
{
    if (this != &other) {
        if (bytes)
            ::munmap(bytes, size);
        bytes = std::exchange(other.bytes, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

BlockPool::Slab::~Slab()
{
    if (bytes)
        ::munmap(bytes, size);
}

BlockPool::Slab BlockPool::map(std::size_t bytes)
{
    const bool huge = bytes >= kHugeSlabBytes;
    // A huge slab is mapped a huge page larger, and the ends beyond a whole
    // number of huge pages are given back.
    const std::size_t length = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
    const std::size_t mapped = huge ? length + kHugePage : length;
    void* start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    auto* bytesAt = static_cast<std::byte*>(start);
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        const std::size_t head = ((address + kHugePage - 1) & ~(kHugePage - 1)) - address;
        if (head != 0)
            ::munmap(start, head);
        if (const std::size_t tail = mapped - head - length; tail != 0)
            ::munmap(bytesAt + head + length, tail);
        bytesAt += head;
        // Only a hint: without it (or without huge pages) the slab works the same.
        ::madvise(bytesAt, length, MADV_HUGEPAGE);
    }
    return Slab(bytesAt, length);
}

void BlockPool::expect(std::size_t items) noexcept
{
    const std::lock_guard lock(m_mutex);
    m_expected += items;
}

void* BlockPool::take()
{
    std::byte* populate = nullptr;
    std::size_t populateBytes = 0;
    void* item = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            item = m_free.back();
            m_free.pop_back();
            return item;
        }
        if (m_untouchedCount == 0) {
            // Each slab as large as all before it, up to kMaxSlabBytes.
            const std::size_t items = std::clamp(std::max(m_capacity, std::exchange(m_expected, 0)), kFirstSlabItems,
                std::max<std::size_t>(kFirstSlabItems, kMaxSlabBytes / m_itemSize));
            m_slabs.reserve(m_slabs.size() + 1);
            Slab slab = map(items * m_itemSize);
            const std::size_t count = slab.size / m_itemSize;  // a huge slab may hold a few more
            m_free.reserve(m_capacity + count);                // so that give() never allocates
            // Nothing below throws.
            m_untouched = slab.bytes;
            m_untouchedCount = count;
            m_populated = slab.bytes;
            m_slabEnd = slab.bytes + slab.size;
            m_capacity += count;
            m_slabs.push_back(std::move(slab));
        }
        item = m_untouched;
        m_untouched += m_itemSize;
        --m_untouchedCount;
        if (m_untouched > m_populated) {
            populate = m_populated;
            populateBytes = std::min<std::size_t>(
                static_cast<std::size_t>(m_slabEnd - m_populated), std::max(kPopulateStep, m_itemSize));
            m_populated += populateBytes;
        }
    }
    // Outside the lock, so that threads sharing the pool fault in their
    // memory at the same time. Only a hint: where the kernel cannot, the
    // pages fault in one by one.
    if (populate)
        ::madvise(populate, populateBytes, MADV_POPULATE_WRITE);
    return item;
}

void BlockPool::give(void* item) noexcept
{
    const std::lock_guard lock(m_mutex);
    m_free.push_back(item);  // within the capacity reserved for every item
}

void BlockPool::adopt(BlockPool& other)
{
    const std::scoped_lock lock(m_mutex, other.m_mutex);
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
    other.m_populated = nullptr;
    other.m_slabEnd = nullptr;
}

void BlockPool::clear() noexcept
{
    const std::lock_guard lock(m_mutex);
    m_slabs.clear();
    m_free.clear();
    m_capacity = 0;
    m_untouched = nullptr;
    m_untouchedCount = 0;
    m_populated = nullptr;
    m_slabEnd = nullptr;
}
