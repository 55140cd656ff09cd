#pragma once
// Keys as the window model sees them, whatever screen they came from.
// Printable text does not come as keys: backends pass it to
// DialogWindow::typeText as UTF-8.

#include <cstdint>
#include <optional>
#include <string_view>

// clang-format off
enum class Key : std::uint8_t {
    Tab, Enter, Escape, Space,
    Left, Right, Up, Down, Home, End,
    Backspace, Delete, Insert,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

enum Modifier : unsigned {
    ModNone = 0,
    ModShift = 1u << 0,
    ModCtrl = 1u << 1,
    ModAlt = 1u << 2,
};

struct KeyEvent {
    Key key = Key::Enter;
    unsigned modifiers = ModNone;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// "Shift+Tab", "Insert", "F2", "Ctrl+Left": the names the README and the
// scripted mode use, case-insensitive; nullopt for anything else.
std::optional<KeyEvent> parseKey(std::string_view text);
