#include "platform/backend/terminal/TerminalBackendFactory.h"

#include "platform/backend/Backend.h"
#include "platform/backend/terminal/TerminalBackend.h"

#include <unistd.h>

bool terminalAvailable()
{
    return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
}

std::unique_ptr<Backend> createTerminalBackend(const BackendContext& /*context*/)
{
    if (!terminalAvailable())
        return nullptr;
    return TerminalBackend::start();
}
