/*
 * Turns a key name with optional modifiers into a KeyEvent. Modifier prefixes are peeled off the
 * front one at a time, and whatever remains must be a name in the key table; both lookups share
 * one case-insensitive comparison. "Ctrl+Left" strips "Ctrl", sets ModCtrl and then finds "Left".
 */
#include "platform/window/Key.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// clang-format off
constexpr std::array<std::pair<Key, std::string_view>, 25> kNames = {{
    {Key::Tab, "Tab"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"}, {Key::Space, "Space"},
    {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::Home, "Home"}, {Key::End, "End"}, {Key::Backspace, "Backspace"}, {Key::Delete, "Delete"},
    {Key::Insert, "Insert"}, {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"},
    {Key::F5, "F5"}, {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"},
    {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
}};
// clang-format on

constexpr std::array<std::pair<Modifier, std::string_view>, 3> kModifiers = {{
    {ModCtrl, "Ctrl"},
    {ModAlt, "Alt"},
    {ModShift, "Shift"},
}};

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // The length check must come first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<KeyEvent> parseKey(std::string_view text)
{
    KeyEvent event;
    event.modifiers = ModNone;
    for (;;) {
        const auto plus = text.find('+');
        // A plus in last place is no separator: "Ctrl+" keeps its whole text, matches no key name
        // and gives nullopt.
        if (plus == std::string_view::npos || plus + 1 == text.size())
            break;
        const std::string_view part = text.substr(0, plus);
        const auto modifier = std::find_if(kModifiers.begin(), kModifiers.end(),
            [&](const auto& entry) { return equalsIgnoreCase(entry.second, part); });
        if (modifier == kModifiers.end())
            return std::nullopt;
        event.modifiers |= modifier->first;
        text.remove_prefix(plus + 1);
    }
    for (const auto& [key, name] : kNames) {
        if (equalsIgnoreCase(name, text)) {
            event.key = key;
            return event;
        }
    }
    return std::nullopt;
}
