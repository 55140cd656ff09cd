#pragma once
// The one file that creates the desktop backend. The backend is a module of
// its own (libqvdesktop.so, see platform/backend/BackendModule.h), and these
// two functions, with C linkage, are all that it exports.

#include "platform/backend/BackendModule.h"

extern "C" {

// True when an X display can be opened (XOpenDisplay on $DISPLAY, closed
// again; no other side effects, never exits the process).
BackendModuleAvailable qvDesktopAvailable;

// The desktop backend on $DISPLAY, or a failure when the display cannot be
// opened. At most one may exist at a time.
BackendModuleCreate qvDesktopCreate;
}
