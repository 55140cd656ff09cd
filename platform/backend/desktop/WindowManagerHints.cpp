#include "platform/backend/desktop/WindowManagerHints.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <vector>

namespace {

// The Motif window manager hints (the layout of Motif's MwmUtil.h): five
// 32-bit fields, the first saying which of the others count.
// clang-format off
constexpr long kMwmHintsFunctions   = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmHintsInputMode   = 1L << 2;

constexpr long kMwmFuncMove         = 1L << 2;
constexpr long kMwmFuncClose        = 1L << 5;

constexpr long kMwmDecorBorder      = 1L << 1;
constexpr long kMwmDecorTitle       = 1L << 3;
constexpr long kMwmDecorMenu        = 1L << 4;

constexpr long kMwmInputModeless                 = 0;
constexpr long kMwmInputPrimaryApplicationModal  = 1;
// clang-format on

Atom atom(const char* name)
{
    return XInternAtom(fl_display, name, False);
}

void setMotifHints(Window xid, WindowRole role)
{
    const bool box = role == WindowRole::MessageBox;
    // Xlib takes format-32 properties as an array of long.
    const std::array<long, 5> hints = {
        kMwmHintsFunctions | kMwmHintsDecorations | (box ? kMwmHintsInputMode : 0),
        kMwmFuncMove | kMwmFuncClose,
        kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu,
        box ? kMwmInputPrimaryApplicationModal : kMwmInputModeless,
        0,
    };
    const Atom motif = atom("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(hints.data()), static_cast<int>(hints.size()));
}

void setWindowType(Window xid)
{
    const long dialog = static_cast<long>(atom("_NET_WM_WINDOW_TYPE_DIALOG"));
    XChangeProperty(fl_display, xid, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&dialog), 1);
}

// Adds _NET_WM_STATE_MODAL to the initial state, keeping what FLTK put there.
// (Before mapping the client owns the property; afterwards only requests to
// the window manager would change it.)
void addModalState(Window xid)
{
    const Atom state = atom("_NET_WM_STATE");
    const auto modal = static_cast<long>(atom("_NET_WM_STATE_MODAL"));
    std::vector<long> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, xid, state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data)
            == Success
        && data != nullptr) {
        if (type == XA_ATOM && format == 32) {
            const auto* values = reinterpret_cast<const long*>(data);
            states.assign(values, values + count);
        }
        XFree(data);
    }
    for (const long value : states) {
        if (value == modal)
            return;
    }
    states.push_back(modal);
    XChangeProperty(fl_display, xid, state, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

}  // namespace

WindowManagerHints::WindowManagerHints(WindowRole role, Fl_Window* owner) : m_role(role), m_owner(owner) {}

void WindowManagerHints::show(Fl_Window& window) const
{
    if (window.shown() || fl_display == nullptr) {
        window.show();
        reapplyMotif(window);
        return;
    }
    // FLTK creates and maps the window in one call. Holding the server keeps
    // the window manager from handling the map request before the hints are
    // there; FLTK waits for no reply from it meanwhile.
    XGrabServer(fl_display);
    window.show();
    const Window xid = fl_xid(&window);
    if (xid != 0) {
        setMotifHints(xid, m_role);
        setWindowType(xid);
        if (m_role == WindowRole::MessageBox) {
            // FLTK makes a modal window transient for the window shown last;
            // the box belongs to its owner.
            const Window owner = m_owner != nullptr && m_owner->shown() ? fl_xid(m_owner) : 0;
            if (owner != 0)
                XSetTransientForHint(fl_display, xid, owner);
            addModalState(xid);
        }
    }
    XUngrabServer(fl_display);
    XFlush(fl_display);
}

void WindowManagerHints::reapplyMotif(Fl_Window& window) const
{
    if (fl_display == nullptr || !window.shown())
        return;
    if (const Window xid = fl_xid(&window); xid != 0)
        setMotifHints(xid, m_role);
}
