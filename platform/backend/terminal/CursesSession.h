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

    // Sets the terminal's title, but only where the title it had comes back
    // when the terminal is given back (suspend, end, destruction):
    //   - the terminfo entry saves and restores the title around the alternate
    //     screen (smcup pushes onto xterm's title stack, CSI 22;0 t, and rmcup
    //     pops it, CSI 23;0 t): xterm and the terminals that claim to be one;
    //   - the terminal is known to keep that title stack although its terminfo
    //     entry does not use it (tmux): the title is pushed here and
    //     popped when the terminal is given back.
    // Elsewhere (screen, linux, vt100, ...) no title is set: a title that
    // stayed behind after exit would be worse than none. The title is written
    // through the status-line capabilities (tsl, fsl) where the terminfo entry has
    // them, else as OSC 0.
    void setTitle(std::string_view title);

    // How the title the terminal had comes back, as set out above.
    enum class TitleSaving { None, AlternateScreen, TitleStack };

private:
    struct Token {
        explicit Token() = default;
    };

public:
    // Only start() can make the token.
    CursesSession(Token, screen* session);

private:
    void applyModes();
    // Pops the title pushed by setTitle, if any; after endwin.
    void restoreTitle();

    screen* m_screen;
    State m_state = State::Active;
    Palette m_palette = Palette::Monochrome;
    TitleSaving m_titleSaving = TitleSaving::None;
    bool m_titlePushed = false;
};
