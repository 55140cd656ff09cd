#pragma once
// The one file that creates the terminal backend.

#include <memory>

class Backend;
struct BackendContext;

// True when standard input and output are both terminals.
bool terminalAvailable();

// Takes the terminal and returns the backend; null when there is no terminal
// or its type is unknown (nothing has been written then).
std::unique_ptr<Backend> createTerminalBackend(const BackendContext& context);
