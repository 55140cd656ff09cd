#pragma once
// The ncurses session on the process's terminal, as one RAII object: it takes
// the terminal over (raw keys, no echo, keypad, mouse, alternate screen) and
// gives it back, exactly once, when it ends or is destroyed.
//
// Raw mode means Ctrl+C, Ctrl+\ and Ctrl+Z arrive as keys: the keyboard
// raises no signal. The escape delay is 25 ms, so that Escape answers at once.

#include <memory>
#include <string_view>

struct screen;

enum class Palette { Monochrome, Colour };

class CursesSession {
public:
    enum class State { Active, Suspended, Ended };

    // Colour pairs set up on a colour terminal.
    static constexpr short kPairField = 1;
    static constexpr short kPairFocusField = 2;
    static constexpr short kPairBox = 3;

    // Sets the locale from the environment (numbers stay in the C locale),
    // then starts curses; null when standard input or output is no terminal
    // or the terminal type is unknown. Nothing is written in that case.
    static std::unique_ptr<CursesSession> start();
    ~CursesSession();
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;

    State state() const { return m_state; }
    Palette palette() const { return m_palette; }

    // Gives the terminal back for now (an exception on its way out); resume()
    // takes it again.
    void suspend();
    void resume();
    // Gives the terminal back for good (a terminating signal): no more drawing.
    void end();

    // The terminal's title, where the terminal has one: its status-line
    // capabilities (tsl, fsl), else the OSC 0 sequence on terminal types known
    // to take it (xterm, screen, tmux and kin). Nothing on others ("linux").
    void setTitle(std::string_view title);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    // Only start() can make the token.
    CursesSession(Token, screen* session);

private:
    void applyModes();

    screen* m_screen;
    State m_state = State::Active;
    Palette m_palette = Palette::Monochrome;
};
