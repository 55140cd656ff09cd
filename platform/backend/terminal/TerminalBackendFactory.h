#pragma once
// The one file that creates the terminal backend.

#include "platform/backend/Backend.h"

// True when standard input and output are both terminals.
bool terminalAvailable();

// Takes the terminal and returns the backend; a failure when there is no
// terminal or its type is unknown (nothing has been written then).
BackendStart createTerminalBackend(const BackendContext& context);
