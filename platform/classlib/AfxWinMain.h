#pragma once
// The program's start: choose the backend, run the application's
// InitInstance, give the process's exit status.

#include "platform/backend/BackendChoice.h"

#include <span>

// The backend is created with the application title. Exit status: 0 when the
// dialog ended, 1 when no backend could be started (one line on standard
// error says why), 2 when a modal loop (the dialog's or a message box's)
// ended because its input was lost.
int AfxWinMain(int argc, char** argv, std::span<const BackendOption> backends);
