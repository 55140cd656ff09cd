#pragma once
// Reads the terminal's input and turns it into what the window model takes:
// keys (KeyEvent), typed text (UTF-8), mouse presses at a screen cell,
// resizes, Ctrl+C and the loss of the terminal.
//
// Keys: Tab, Shift+Tab, Enter (CR, LF, keypad Enter), Escape, Space, the
// arrows, Home, End (with Shift where the terminal reports it), Backspace
// (KEY_BACKSPACE, DEL, Ctrl+H), Delete, Insert, F1-F12 (F13-F24 as
// Shift+F1-F12). Ctrl+C, from the keyboard or as SIGINT, is Interrupt. Other
// control characters, and control sequences of keys the terminal type does
// not describe, are dropped.

#include "platform/window/Key.h"

#include <cstdint>
#include <optional>
#include <string>

class TerminalSignals;

struct InputEvent {
    enum class Kind : std::uint8_t { Nothing, Key, Text, Press, Resize, Interrupt, Lost };

    Kind kind = Kind::Nothing;
    KeyEvent key;      // Key
    std::string text;  // Text: one character, UTF-8
    int row = 0;       // Press: the screen cell of a left-button press
    int col = 0;
};

class TerminalInput {
public:
    explicit TerminalInput(TerminalSignals& signals);

    // Waits up to timeoutMs for one input; Nothing when none came. A
    // terminating signal or a terminal that hung up is Lost.
    InputEvent next(int timeoutMs);

    // The translations, apart so that they read as tables.
    static std::optional<KeyEvent> translateKeyCode(int code);
    static InputEvent translateChar(wchar_t c);

private:
    // After an Escape: true when an unknown control sequence followed it
    // and has been dropped, so that it neither cancels nor types text.
    bool skipUnknownSequence();
    bool terminalGone() const;

    TerminalSignals& m_signals;
};
