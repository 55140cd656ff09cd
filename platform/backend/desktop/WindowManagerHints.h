#pragma once
// What a desktop window tells the window manager about its frame, on X11.
//
// Both kinds of window are dialogs with a fixed size: caption, icon (the
// window menu) and close box, no minimise or maximise box, neither action,
// no resizing. FLTK writes the Motif hints of a fixed-size window as "every
// function but resize and maximise" with every decoration; these hints
// replace them:
//  - _MOTIF_WM_HINTS: the functions move and close; the decorations border,
//    title and window menu; a message box also asks to be modal to its owner;
//  - _NET_WM_WINDOW_TYPE_DIALOG;
//  - a message box: WM_TRANSIENT_FOR its owner and _NET_WM_STATE_MODAL, so
//    that the window manager keeps it above the dialog and gives it the focus.
// A window manager that ignores a hint draws and offers what it likes; the
// program itself refuses every close request (see DesktopDialog) and keeps
// the dialog out of reach while a box is shown (FLTK's modal window), with
// or without a window manager. Without one the hints are inert properties.
//
// Window managers read the window type once, when they take the window on,
// so the hints must be on the window before it is mapped: show() maps it
// with the hints in place.

#include <cstdint>

class Fl_Window;

enum class WindowRole : std::uint8_t { Dialog, MessageBox };

class WindowManagerHints {
public:
    // owner: the window a message box belongs to; null for the dialog, or
    // for a box without a shown dialog.
    WindowManagerHints(WindowRole role, Fl_Window* owner);

    // Shows the window (Fl_Window::show) with the hints already on it: the
    // server is held for the moment between FLTK's mapping request and the
    // hints, so a window manager sees both together.
    void show(Fl_Window& window) const;

    // Writes the Motif hints onto a shown window again: FLTK rewrites its own
    // whenever the program resizes a shown fixed-size window. (The rest are
    // read at mapping time or belong to the window manager by then.) Does
    // nothing for a window that is not shown.
    void reapplyMotif(Fl_Window& window) const;

private:
    WindowRole m_role;
    Fl_Window* m_owner;
};
