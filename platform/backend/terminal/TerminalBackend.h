#pragma once
// The terminal backend: the dialog and its message boxes drawn full-screen
// with ncurses, keys and mouse presses fed to the window model.
//
// Loops: each paints the model when it changed, waits for one input (at
// most 200 ms, so that signals are seen promptly) and hands it on:
//  - keys go to DialogWindow::key (or MessageBoxWindow::key in a box),
//    printable characters to DialogWindow::typeText, Ctrl+C (key or SIGINT)
//    to DialogWindow::closeRequest (in a box: like Escape, it presses OK);
//  - a left press on a button or check box is DialogWindow::click, on an
//    edit it focuses the edit (FocusReason::Mouse) and puts the caret there;
//  - while the terminal is too small for the dialog only resizing counts:
//    the notice says how big it must be, and every other input is dropped,
//    since it would act on controls nobody can see.
// SIGTERM, SIGHUP, SIGQUIT or a terminal that hung up give the terminal back
// at once (the session ends); runDialog then returns InputLost, and every
// message box (an open one included) returns InputLost at once, dismissed. An exception from a command gives
// the terminal back before it leaves; the next loop takes it again.
// When the outermost dialog ends the terminal is given back too, until the
// next loop; a dialog run from a command of another returns to that one.

#include "platform/backend/Backend.h"
#include "platform/backend/terminal/CursesSession.h"
#include "platform/backend/terminal/TerminalInput.h"
#include "platform/backend/terminal/TerminalPainter.h"
#include "platform/backend/terminal/TerminalSignals.h"

#include <memory>

class TerminalBackend : public Backend {
public:
    // Takes the terminal; null when there is none to take. Signals are
    // caught from before curses starts until after it ended.
    static std::unique_ptr<TerminalBackend> start();

    LoopEnd runDialog(DialogWindow& dialog) override;
    LoopEnd runMessageBox(MessageBoxWindow& box, DialogWindow* owner) override;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    TerminalBackend(Token, std::unique_ptr<TerminalSignals> signals, std::unique_ptr<CursesSession> session);

private:
    enum class Lost { No, Yes };

    // Takes the terminal again after a suspension; Lost::Yes when it is gone for good.
    Lost takeScreen();
    void handleDialogInput(DialogWindow& dialog, const InputEvent& event);
    void handleBoxInput(MessageBoxWindow& box, const InputEvent& event);
    // Gives the terminal back for good (a terminating signal, a terminal that
    // hung up): every loop from now on returns InputLost at once.
    void endSession();

    // Declared in this order: signals are caught before curses starts and
    // restored after it ended.
    std::unique_ptr<TerminalSignals> m_signals;
    std::unique_ptr<CursesSession> m_session;
    TerminalInput m_input;
    TerminalPainter m_painter;
    Fit m_fit = Fit::Fits;
    int m_dialogs = 0;  // dialog loops running
};
