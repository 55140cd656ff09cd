#include "platform/backend/desktop/DisplayConnection.h"

#include "platform/backend/desktop/DisplayDiagnosis.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <utility>

namespace {

// Protocol errors (a request on a window the server already destroyed, a
// property the window manager refused) are not fatal for a dialog: ignore
// them, as toolkits do, instead of Xlib's default, which exits.
int ignoreProtocolError(Display* /*display*/, XErrorEvent* /*event*/)
{
    return 0;
}

// Called first on a broken connection. Returning lets Xlib go on to the exit
// handler below, which records the loss instead of ending the process.
int quietIOError(Display* /*display*/)
{
    return 0;
}

}  // namespace

struct DisplayConnection::SavedHandlers {
    XErrorHandler error;
    XIOErrorHandler io;
};

std::unique_ptr<DisplayConnection> DisplayConnection::open(std::string appTitle, std::string& failure)
{
    // As FLTK does before opening its own display: the locale's character
    // set for keyboard input, and input-method modifiers from the environment.
    std::setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");

    auto previous = std::make_unique<SavedHandlers>();
    previous->io = XSetIOErrorHandler(quietIOError);
    previous->error = XSetErrorHandler(ignoreProtocolError);
    Display* display = nullptr;
    const std::string serverSaid = DisplayDiagnosis::capturingStderr([&] { display = XOpenDisplay(nullptr); });
    if (display == nullptr) {
        XSetErrorHandler(previous->error);
        XSetIOErrorHandler(previous->io);
        const std::string name = XDisplayName(nullptr);
        failure = "cannot open " + (name.empty() ? std::string("an X display") : "the X display \"" + name + "\"")
            + ": " + DisplayDiagnosis::explain(name, serverSaid);
        return nullptr;
    }
    // Whatever Xlib said while the display opened, it opened.
    if (!serverSaid.empty())
        std::fprintf(stderr, "%s\n", serverSaid.c_str());
    auto connection
        = std::make_unique<DisplayConnection>(OpenToken{}, display, std::move(previous), std::move(appTitle));
    XSetIOErrorExitHandler(display, &DisplayConnection::onConnectionLost, connection.get());
    fl_open_display(display);
    return connection;
}

DisplayConnection::DisplayConnection(
    OpenToken, _XDisplay* display, std::unique_ptr<SavedHandlers> previous, std::string appTitle)
    : m_display(display),
      m_previous(std::move(previous)),
      m_appTitle(std::move(appTitle))
{}

DisplayConnection::~DisplayConnection()
{
    // FLTK closes the display it was given.
    if (fl_display == m_display) {
        fl_close_display();
        fl_display = nullptr;
    }
    XSetErrorHandler(m_previous->error);
    XSetIOErrorHandler(m_previous->io);
}

void DisplayConnection::onConnectionLost(_XDisplay* /*display*/, void* self)
{
    auto* connection = static_cast<DisplayConnection*>(self);
    if (connection->m_state == DisplayState::Lost)
        return;
    connection->m_state = DisplayState::Lost;
    std::fprintf(stderr, "%s: lost the connection to the X display\n", connection->m_appTitle.c_str());
}
