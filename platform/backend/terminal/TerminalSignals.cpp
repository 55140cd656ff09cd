/*
 * Records arriving signals in global flags that the owner of the object polls later. The handlers
 * only store a value, which is all they may safely do at an arbitrary point of the program. The
 * constructor saves the previous handlers and the destructor puts them back.
 */
#include "platform/backend/terminal/TerminalSignals.h"

#include <cassert>

namespace {

// A signal handler can reach nothing but globals; these two flags belong to
// the one TerminalSignals alive.
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_interrupt = 0;
bool g_installed = false;

extern "C" void onTerminate(int /*signal*/)
{
    g_terminate = 1;
}

extern "C" void onInterrupt(int /*signal*/)
{
    g_interrupt = 1;
}

// The handler that was in force goes to old, for the destructor to restore.
void install(int signal, void (*handler)(int), struct sigaction& old)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: wake the blocked read
    sigaction(signal, &action, &old);
}

}  // namespace

TerminalSignals::TerminalSignals()
{
    assert(!g_installed && "one TerminalSignals at a time");
    g_installed = true;
    // Clear the flags before the handlers go in: clearing them afterwards could wipe a signal that
    // had just arrived.
    g_terminate = 0;
    g_interrupt = 0;
    install(SIGTERM, onTerminate, m_oldTerm);
    install(SIGHUP, onTerminate, m_oldHup);
    install(SIGQUIT, onTerminate, m_oldQuit);
    install(SIGINT, onInterrupt, m_oldInt);
}

TerminalSignals::~TerminalSignals()
{
    sigaction(SIGINT, &m_oldInt, nullptr);
    sigaction(SIGQUIT, &m_oldQuit, nullptr);
    sigaction(SIGHUP, &m_oldHup, nullptr);
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    g_installed = false;
}

bool TerminalSignals::terminateRequested() const
{
    return g_terminate != 0;
}

bool TerminalSignals::takeInterrupt()
{
    // Several SIGINTs between two calls count as one.
    if (g_interrupt == 0)
        return false;
    g_interrupt = 0;
    return true;
}
