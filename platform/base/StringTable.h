#pragma once
// The process's table of shared strings behind CString handles.
//
// Slots live in a deque so that a slot's text never moves while the table
// grows; freed slots are reused. Handle 0 is the shared empty string.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class StringTable {
public:
    static StringTable& instance();

    // A new slot holding text with one reference; an empty text gives 0.
    std::uint32_t create(std::string_view text);
    void addRef(std::uint32_t handle) noexcept;
    void release(std::uint32_t handle) noexcept;
    // A handle that this caller may write to: the same one when it is the only
    // reference, otherwise a fresh copy (and one reference less on the old one).
    std::uint32_t makeUnique(std::uint32_t handle);
    std::string& text(std::uint32_t handle) noexcept;
    const std::string& text(std::uint32_t handle) const noexcept;
    std::uint32_t refCount(std::uint32_t handle) const noexcept;
    // Slots in use, the shared empty string not counted (for leak tests).
    std::size_t liveCount() const noexcept { return m_live; }

private:
    StringTable();

    struct Slot {
        std::string text;
        std::uint32_t refs = 0;
    };
    std::deque<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
};
