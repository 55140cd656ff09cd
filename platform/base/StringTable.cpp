#include "platform/base/StringTable.h"

#include <cassert>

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
    m_slots.emplace_back();  // handle 0: the shared empty string
}

std::uint32_t StringTable::create(std::string_view text)
{
    if (text.empty())
        return 0;
    std::uint32_t handle = 0;
    if (!m_free.empty()) {
        handle = m_free.back();
        m_free.pop_back();
    } else {
        assert(m_slots.size() < UINT32_MAX && "string table full");
        handle = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[handle];
    slot.text.assign(text);
    slot.refs = 1;
    ++m_live;
    return handle;
}

void StringTable::addRef(std::uint32_t handle) noexcept
{
    if (handle != 0)
        ++m_slots[handle].refs;
}

void StringTable::release(std::uint32_t handle) noexcept
{
    if (handle == 0)
        return;
    Slot& slot = m_slots[handle];
    assert(slot.refs > 0 && "string released more often than referenced");
    if (--slot.refs == 0) {
        slot.text.clear();
        slot.text.shrink_to_fit();
        m_free.push_back(handle);
        --m_live;
    }
}

std::uint32_t StringTable::makeUnique(std::uint32_t handle)
{
    if (handle == 0 || m_slots[handle].refs == 1)
        return handle;
    // Copy first: create() may grow the deque, but slots never move.
    const std::uint32_t copy = create(m_slots[handle].text);
    release(handle);
    return copy;
}

std::string& StringTable::text(std::uint32_t handle) noexcept
{
    return m_slots[handle].text;
}

const std::string& StringTable::text(std::uint32_t handle) const noexcept
{
    return m_slots[handle].text;
}

std::uint32_t StringTable::refCount(std::uint32_t handle) const noexcept
{
    return m_slots[handle].refs;
}
