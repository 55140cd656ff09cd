#pragma once
// The program's start: choose the backend, run the application's
// InitInstance, give the process's exit status.

#include <memory>
#include <span>
#include <string>

class Backend;

struct BackendOption {
    const char* name;                       // "desktop", "terminal", "headless"
    bool (*available)();                    // null: only when asked for by name
    std::unique_ptr<Backend> (*create)();   // null result: could not start
};

// Exit status: 0 when the dialog ended, 1 when no backend could be started
// (one line on standard error says why), 2 when input ended first.
int AfxWinMain(int argc, char** argv, std::span<const BackendOption> backends);
