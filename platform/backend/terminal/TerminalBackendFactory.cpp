/*
 * Creates the terminal backend, or returns a failure whose message says why the terminal cannot be
 * used.
 */
#include "platform/backend/terminal/TerminalBackendFactory.h"

#include "platform/backend/Backend.h"
#include "platform/backend/terminal/TerminalBackend.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

bool terminalAvailable()
{
    return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
}

BackendStart createTerminalBackend(const BackendContext& /*context*/)
{
    if (!terminalAvailable())
        return BackendFailure{"standard input and output are not a terminal"};
    std::unique_ptr<TerminalBackend> backend = TerminalBackend::start();
    if (!backend) {
        // TERM may be unset, and a std::string must not be built from a null pointer, so the
        // message then shows an empty name.
        const char* term = std::getenv("TERM");
        return BackendFailure{"the terminal type \"" + std::string(term != nullptr ? term : "") + "\" is not known"};
    }
    return backend;
}
