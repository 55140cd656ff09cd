#pragma once
// Translation of FLTK key codes into the window model's keys.

#include "platform/window/Key.h"

#include <optional>

// The model key for an FLTK key code (Fl::event_key()) and modifier state
// (Fl::event_state()); nullopt for keys the model does not know (letters,
// digits and other text come through the edit widget, not as keys).
// The keypad's Enter is Enter.
std::optional<KeyEvent> keyFromFltk(int key, int state);

// Alt+F4: without a window manager to turn it into a close request, the
// dialog receives it itself.
bool isCloseShortcut(int key, int state);
