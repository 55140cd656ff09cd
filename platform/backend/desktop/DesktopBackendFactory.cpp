#include "platform/backend/desktop/DesktopBackendFactory.h"

#include "platform/backend/Backend.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/DisplayConnection.h"

#include <X11/Xlib.h>

bool desktopDisplayAvailable()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

std::unique_ptr<Backend> createDesktopBackend(const BackendContext& context)
{
    auto display = DisplayConnection::open(context.appTitle);
    if (!display)
        return nullptr;
    return std::make_unique<DesktopBackend>(std::move(display), context.appTitle);
}
