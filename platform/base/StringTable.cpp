#include "platform/base/StringTable.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

StringTable& StringTable::instance()
{
    // Built on first use, so strings in other objects' static initialisers
    // work, and never destroyed, so strings in static objects destroyed after
    // it (in any order at exit) can still release their handles.
    union Immortal {
        StringTable table;
        Immortal() : table() {}
        ~Immortal() {}
    };
    static Immortal storage;
    return storage.table;
}

StringTable::StringTable()
{
    m_chunks.push_back(std::make_unique<Chunk>());
    m_used = 1;  // handle 0: the shared empty string, an empty slot never freed
}

std::unique_ptr<char[]> StringTable::buffer(std::size_t size)
{
    if (size >= UINT32_MAX)
        throw std::bad_alloc();  // the length must fit a slot's
    return std::make_unique_for_overwrite<char[]>(size + 1);
}

std::uint32_t StringTable::create(std::string_view text)
{
    if (text.empty())
        return 0;
    // Everything that can throw comes first.
    const bool apart = text.size() > kInlineText;
    std::unique_ptr<char[]> heap;
    if (apart)
        heap = buffer(text.size());
    std::uint32_t handle = m_freeHead;
    if (handle == 0) {
        assert(m_used < UINT32_MAX && "string table full");
        if (m_used == m_chunks.size() * kChunkSlots)
            m_chunks.push_back(std::make_unique<Chunk>());
        handle = m_used++;
    } else {
        m_freeHead = slot(handle).size;
    }
    Slot& s = slot(handle);
    s.refs = 1;
    s.size = static_cast<std::uint32_t>(text.size());
    if (apart) {
        s.heap = std::move(heap);
        s.heapCapacity = s.size;
    }
    char* data = s.data();
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
    ++m_live;
    return handle;
}

void StringTable::freeSlot(std::uint32_t handle) noexcept
{
    Slot& s = slot(handle);
    s.heap.reset();  // a long text's buffer goes; a short one needs nothing
    s.size = m_freeHead;
    m_freeHead = handle;
    --m_live;
}

std::uint32_t StringTable::makeUnique(std::uint32_t handle)
{
    if (handle == 0 || slot(handle).refs == 1)
        return handle;
    // The old slot keeps its text while it is copied: it has other references.
    const std::uint32_t copy = create(view(handle));
    release(handle);
    return copy;
}

void StringTable::assign(std::uint32_t handle, std::string_view text)
{
    Slot& s = slot(handle);
    assert(handle != 0 && s.refs == 1 && "only a string's only reference is written in place");
    if (text.size() > s.capacity()) {
        // Too long for what the slot has, so text cannot lie inside it.
        std::unique_ptr<char[]> heap = buffer(text.size());
        std::memcpy(heap.get(), text.data(), text.size());
        s.heap = std::move(heap);
        s.heapCapacity = static_cast<std::uint32_t>(text.size());
    } else {
        std::memmove(s.data(), text.data(), text.size());
    }
    s.size = static_cast<std::uint32_t>(text.size());
    s.data()[s.size] = '\0';
}

void StringTable::append(std::uint32_t handle, std::string_view text)
{
    Slot& s = slot(handle);
    assert(handle != 0 && s.refs == 1 && "only a string's only reference is written in place");
    const std::size_t size = s.size + text.size();
    if (size > s.capacity()) {
        // Doubling, so that appending piece by piece stays linear. Both parts
        // are copied before the old text goes, since text may lie in it.
        const std::size_t capacity = std::max(size, std::min<std::size_t>(2 * s.capacity(), UINT32_MAX - 1));
        std::unique_ptr<char[]> heap = buffer(capacity);
        std::memcpy(heap.get(), s.data(), s.size);
        std::memcpy(heap.get() + s.size, text.data(), text.size());
        s.heap = std::move(heap);
        s.heapCapacity = static_cast<std::uint32_t>(capacity);
    } else {
        // The bytes written lie past the text, so text is intact until copied.
        std::memmove(s.data() + s.size, text.data(), text.size());
    }
    s.size = static_cast<std::uint32_t>(size);
    s.data()[size] = '\0';
}
