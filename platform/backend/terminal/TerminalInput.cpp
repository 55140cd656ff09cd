/*
 * Turns what ncurses reads into one InputEvent per call. next() waits for a character or key code
 * and sends it through the matching translation; an Escape is first checked for a control sequence
 * behind it. The signal flags are consulted before and after the wait, and a terminating signal
 * overrides whatever was read.
 */
#include "platform/backend/terminal/TerminalInput.h"

#include "platform/backend/terminal/TerminalSignals.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr wchar_t kCtrlC = 3;
constexpr wchar_t kCtrlH = 8;
constexpr wchar_t kEscape = 27;
constexpr wchar_t kDelete = 127;

// Encodes one character by hand, so the result is UTF-8 whatever the locale. For example U+20AC is
// below 0x10000 and takes three bytes: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, which is E2 82 AC.
std::string utf8(wchar_t c)
{
    const auto value = static_cast<char32_t>(c);
    std::string out;
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
    return out;
}

InputEvent keyEvent(Key key, unsigned modifiers = ModNone)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = {key, modifiers};
    return event;
}

}  // namespace

TerminalInput::TerminalInput(TerminalSignals& signals) : m_signals(signals) {}

std::optional<KeyEvent> TerminalInput::translateKeyCode(int code)
{
    struct Entry {
        int code;
        KeyEvent key;
    };
    static const Entry kTable[] = {
        {KEY_BTAB, {Key::Tab, ModShift}},
        {KEY_ENTER, {Key::Enter}},
        {KEY_LEFT, {Key::Left}},
        {KEY_RIGHT, {Key::Right}},
        {KEY_UP, {Key::Up}},
        {KEY_DOWN, {Key::Down}},
        {KEY_HOME, {Key::Home}},
        {KEY_END, {Key::End}},
        {KEY_SLEFT, {Key::Left, ModShift}},
        {KEY_SRIGHT, {Key::Right, ModShift}},
        {KEY_SHOME, {Key::Home, ModShift}},
        {KEY_SEND, {Key::End, ModShift}},
        {KEY_BACKSPACE, {Key::Backspace}},
        {KEY_DC, {Key::Delete}},
        {KEY_IC, {Key::Insert}},
    };
    for (const Entry& entry : kTable) {
        if (entry.code == code)
            return entry.key;
    }
    if (code >= KEY_F(1) && code <= KEY_F(24)) {
        // F13 to F24 fold onto F1 to F12 with Shift: F15 is 14 past F1, 14 % 12 is 2, and so it
        // becomes Shift+F3. The cast needs Key::F1 to Key::F12 to be consecutive.
        const int index = (code - KEY_F(1)) % 12;
        return KeyEvent{static_cast<Key>(static_cast<int>(Key::F1) + index),
            code >= KEY_F(13) ? unsigned{ModShift} : unsigned{ModNone}};
    }
    return std::nullopt;
}

InputEvent TerminalInput::translateChar(wchar_t c)
{
    switch (c) {
    case L'\t':
        return keyEvent(Key::Tab);
    case L'\r':
    case L'\n':
        return keyEvent(Key::Enter);
    case kEscape:
        return keyEvent(Key::Escape);
    case L' ':
        return keyEvent(Key::Space);
    case kDelete:
    case kCtrlH:
        return keyEvent(Key::Backspace);
    case kCtrlC: {
        InputEvent event;
        event.kind = InputEvent::Kind::Interrupt;
        return event;
    }
    default:
        break;
    }
    InputEvent event;
    // The event still has its default kind here, so C0 and C1 controls without a case above come
    // out as Nothing.
    if (c < 0x20 || (c >= 0x80 && c < 0xA0))
        return event;  // other control characters: nothing
    event.kind = InputEvent::Kind::Text;
    event.text = utf8(c);
    return event;
}

bool TerminalInput::skipUnknownSequence()
{
    // ncurses hands over a lone Escape after the escape delay; when more
    // follows at once, a key the terminal type does not describe sent it.
    wtimeout(stdscr, 0);
    // The read does not block now, so it sees only what has already arrived. The zero timeout
    // stays set on the window; next() sets its own before each wait.
    wint_t next = 0;
    if (wget_wch(stdscr, &next) != OK)
        return false;  // Escape alone
    if (next != L'[' && next != L'O') {
        // The character goes back to ncurses, so the following call of next() delivers it as
        // ordinary input after the Escape.
        unget_wch(static_cast<wchar_t>(next));  // Escape typed just before another key
        return false;
    }
    // Drop the whole control sequence: parameters up to the final byte.
    wint_t byte = 0;
    // Parameters lie below 0x40, so in Escape [ 1 ; 5 C the loop passes "1;5" and stops after C. A
    // '[' after Escape [ is not taken as the final byte, so that Escape [ [ A is dropped up to its
    // A. The loop also ends when no more input is waiting.
    while (wget_wch(stdscr, &byte) == OK) {
        if (byte >= 0x40 && byte <= 0x7E && !(next == L'[' && byte == L'['))
            break;
    }
    return true;
}

// wget_wch fails alike on a timeout and on a hang-up; this tells them apart. poll reports the
// three error flags without being asked for them, and its zero timeout keeps the check from
// waiting.
bool TerminalInput::terminalGone() const
{
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

InputEvent TerminalInput::next(int timeoutMs)
{
    InputEvent event;
    // With a terminating signal already pending there is no wait at all, and the check at the end
    // returns Lost.
    if (!m_signals.terminateRequested()) {
        wtimeout(stdscr, timeoutMs);
        wint_t code = 0;
        const int kind = wget_wch(stdscr, &code);
        if (kind == KEY_CODE_YES) {
            if (code == KEY_RESIZE) {
                event.kind = InputEvent::Kind::Resize;
            } else if (code == KEY_MOUSE) {
                MEVENT mouse{};
                // ncurses may merge a quick press and release into a click, so both states count
                // as a press. Other buttons and plain releases leave the event as Nothing.
                if (getmouse(&mouse) == OK && (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) {
                    event.kind = InputEvent::Kind::Press;
                    event.row = mouse.y;
                    event.col = mouse.x;
                }
            } else if (const auto key = translateKeyCode(static_cast<int>(code))) {
                event.kind = InputEvent::Kind::Key;
                event.key = *key;
            }
        } else if (kind == OK) {
            if (static_cast<wchar_t>(code) == kEscape && skipUnknownSequence())
                return {};
            event = translateChar(static_cast<wchar_t>(code));
        } else if (terminalGone()) {
            event.kind = InputEvent::Kind::Lost;
        }
    }
    // Asked again because the signal may have come during the wait; input read meanwhile is
    // discarded. An interrupt is taken only when nothing else was read. Otherwise its flag is left
    // alone and a later call delivers it, so neither the input nor the interrupt is lost.
    if (m_signals.terminateRequested()) {
        event = {};
        event.kind = InputEvent::Kind::Lost;
    } else if (event.kind == InputEvent::Kind::Nothing && m_signals.takeInterrupt()) {
        event.kind = InputEvent::Kind::Interrupt;
    }
    return event;
}
