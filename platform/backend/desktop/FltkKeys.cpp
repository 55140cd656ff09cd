/*
 * Maps FLTK key codes to model keys, by arithmetic for the function keys and by a table for most
 * others, and attaches the modifiers to each result.
 */
#include "platform/backend/desktop/FltkKeys.h"

#include <FL/Enumerations.H>

#include <array>
#include <utility>

namespace {

// clang-format off
constexpr std::array<std::pair<int, Key>, 13> kKeys = {{
    {FL_Tab, Key::Tab}, {FL_Enter, Key::Enter}, {FL_KP_Enter, Key::Enter}, {FL_Escape, Key::Escape},
    {' ', Key::Space}, {FL_Left, Key::Left}, {FL_Right, Key::Right}, {FL_Up, Key::Up}, {FL_Down, Key::Down},
    {FL_Home, Key::Home}, {FL_End, Key::End}, {FL_BackSpace, Key::Backspace}, {FL_Delete, Key::Delete},
}};
// clang-format on

unsigned modifiersFromFltk(int state)
{
    unsigned modifiers = ModNone;
    if ((state & FL_SHIFT) != 0)
        modifiers |= ModShift;
    if ((state & FL_CTRL) != 0)
        modifiers |= ModCtrl;
    if ((state & FL_ALT) != 0)
        modifiers |= ModAlt;
    return modifiers;
}

}  // namespace

std::optional<KeyEvent> keyFromFltk(int key, int state)
{
    const unsigned modifiers = modifiersFromFltk(state);
    if (key == FL_Insert)
        return KeyEvent{Key::Insert, modifiers};
    // F4 is FL_F + 4 and becomes Key::F1 + 3, so the model's F1 to F12 must stay consecutive and
    // in order.
    if (key >= FL_F + 1 && key <= FL_F + 12)
        return KeyEvent{static_cast<Key>(static_cast<int>(Key::F1) + (key - FL_F - 1)), modifiers};
    for (const auto& [code, model] : kKeys) {
        if (code == key)
            return KeyEvent{model, modifiers};
    }
    return std::nullopt;
}

bool isCloseShortcut(int key, int state)
{
    // Only Ctrl and Shift rule the shortcut out; other state bits, such as Caps Lock or Num Lock,
    // make no difference.
    return key == FL_F + 4 && (state & FL_ALT) != 0 && (state & (FL_CTRL | FL_SHIFT)) == 0;
}
