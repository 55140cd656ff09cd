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
    auto display = DisplayConnection::open(context.appTitle);
    if (!display) {
        start = BackendFailure{"cannot open the X display \"" + std::string(XDisplayName(nullptr)) + "\""};
        return;
    }
    start = std::make_unique<DesktopBackend>(std::move(display), context.appTitle);
}
