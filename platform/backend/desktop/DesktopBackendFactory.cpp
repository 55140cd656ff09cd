/*
 * Probes whether an X display can be opened, and builds the desktop backend on a display
 * connection that stays open.
 */
#include "platform/backend/desktop/DesktopBackendFactory.h"

#include "platform/backend/Backend.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/DisplayConnection.h"

#include <X11/Xlib.h>

#include <string>

extern "C" bool qvDesktopAvailable()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

extern "C" void qvDesktopCreate(const BackendContext& context, BackendStart& start)
{
    std::string failure;
    auto display = DisplayConnection::open(context.appTitle, failure);
    if (!display) {
        start = BackendFailure{failure};
        return;
    }
    // The backend takes over the connection. Each call assigns start once: the failure text above
    // or the backend here.
    start = std::make_unique<DesktopBackend>(std::move(display), context.appTitle);
}
