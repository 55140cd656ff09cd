#pragma once
// The signals the terminal UI answers, caught for as long as an instance
// lives (one at a time), the previous handlers restored afterwards.
//
//  - SIGTERM, SIGHUP, SIGQUIT ask the program to end: the loops restore the
//    terminal and report the input as lost.
//  - SIGINT (Ctrl+C sent from outside; the keyboard's Ctrl+C arrives as a key
//    in raw mode) becomes a close request, so the program never dies of it.
//
// Install before ncurses starts: ncurses puts its own handlers (which end the
// process) only on signals still at their default.
// The handlers are installed without SA_RESTART, so that a blocked read
// returns at once.

#include <csignal>

class TerminalSignals {
public:
    TerminalSignals();
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // True once a terminating signal arrived (it stays true).
    bool terminateRequested() const;
    // True when SIGINT arrived since the last call.
    bool takeInterrupt();

private:
    struct sigaction m_oldTerm {};
    struct sigaction m_oldHup {};
    struct sigaction m_oldQuit {};
    struct sigaction m_oldInt {};
};
