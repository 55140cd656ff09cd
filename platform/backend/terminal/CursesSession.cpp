#include "platform/backend/terminal/CursesSession.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool validCapability(const char* capability)
{
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && *capability != '\0';
}

// Terminal types whose terminals take OSC 0 even when their description has
// no status line.
bool takesOscTitle(const char* term)
{
    if (term == nullptr)
        return false;
    static constexpr std::array kPrefixes = {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot",
                                             "kitty", "vte", "gnome", "konsole", "putty", "wezterm"};
    const std::string_view name(term);
    for (const std::string_view prefix : kPrefixes) {
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

// Home, End, Insert, Delete and Shift+Tab as terminals send them whatever their terminal
// type claims (tmux sends "\E[1~" for Home under TERM=xterm, and "\E[Z"
// for Shift+Tab under TERM=linux, whose description has no such key). Only
// sequences the terminal type leaves free, or binds to an extended key
// (beyond KEY_MAX) that nobody here reads, are bound.
void defineAlternativeKeys()
{
    struct Alternative {
        const char* sequence;
        int code;
    };
    // clang-format off
    static constexpr Alternative kAlternatives[] = {
        {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME},
        {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},  {"\033OF", KEY_END},
        {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},   {"\033[Z", KEY_BTAB},
    };
    // clang-format on
    for (const Alternative& alternative : kAlternatives) {
        const int bound = key_defined(alternative.sequence);
        if (bound == 0 || bound > KEY_MAX)
            define_key(alternative.sequence, alternative.code);
    }
}

}  // namespace

std::unique_ptr<CursesSession> CursesSession::start()
{
    std::setlocale(LC_ALL, "");
    // Only the character set matters here; keep number formatting as the
    // rest of the program expects it.
    std::setlocale(LC_NUMERIC, "C");
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0)
        return nullptr;
    // newterm, unlike initscr, reports an unknown terminal type instead of
    // printing and exiting.
    SCREEN* session = newterm(nullptr, stdout, stdin);
    if (session == nullptr)
        return nullptr;
    return std::make_unique<CursesSession>(Token{}, session);
}

CursesSession::CursesSession(Token, screen* session) : m_screen(session)
{
    set_term(m_screen);
    if (has_colors()) {
        start_color();
        use_default_colors();
        init_pair(kPairField, COLOR_BLACK, COLOR_CYAN);
        init_pair(kPairFocusField, COLOR_BLACK, COLOR_WHITE);
        init_pair(kPairBox, COLOR_WHITE, COLOR_BLUE);
        m_palette = Palette::Colour;
    }
    set_escdelay(25);
    applyModes();
    defineAlternativeKeys();
}

CursesSession::~CursesSession()
{
    if (m_state == State::Active)
        endwin();
    delscreen(m_screen);
}

void CursesSession::applyModes()
{
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);  // report the press itself, without waiting for a click
}

void CursesSession::suspend()
{
    if (m_state != State::Active)
        return;
    endwin();
    m_state = State::Suspended;
}

void CursesSession::resume()
{
    if (m_state != State::Suspended)
        return;
    m_state = State::Active;
    wrefresh(stdscr);  // the first refresh after endwin takes the terminal back
    applyModes();
}

void CursesSession::end()
{
    if (m_state == State::Active)
        endwin();
    m_state = State::Ended;
}

void CursesSession::setTitle(std::string_view title)
{
    if (m_state != State::Active)
        return;
    // Only printable text goes between the escapes, and no "$<", which the
    // output routine would read as padding.
    std::string text;
    for (const char c : title) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && !(c == '<' && !text.empty() && text.back() == '$'))
            text += c;
    }
    char* start = tigetstr(const_cast<char*>("tsl"));
    char* finish = tigetstr(const_cast<char*>("fsl"));
    std::string sequence;
    if (validCapability(start) && validCapability(finish)) {
        sequence = tiparm(start, 0);
        sequence += text;
        sequence += finish;
    } else if (takesOscTitle(std::getenv("TERM"))) {
        // xterm's own description saves and restores the title around the
        // alternate screen (smcup, rmcup).
        // FIXME: other terminals keep the caption as their title after exit.
        sequence = "\033]0;" + text + "\007";
    } else {
        return;
    }
    putp(sequence.c_str());
    // putp goes out through standard output's buffer, not the screen's.
    std::fflush(stdout);
}
