#pragma once
// The one file that creates the desktop backend.

#include <memory>

class Backend;
struct BackendContext;

// True when an X display can be opened (XOpenDisplay on $DISPLAY, closed
// again; no other side effects, never exits the process).
bool desktopDisplayAvailable();

// The desktop backend on $DISPLAY; null when the display cannot be opened.
// At most one may exist at a time.
std::unique_ptr<Backend> createDesktopBackend(const BackendContext& context);
