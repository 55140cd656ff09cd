#pragma once
// The desktop view of one dialog: a fixed-size FLTK window with a widget for
// each control of the model, placed through the dialog font's base units.
//
// It keeps no program state. Input goes into the model (keys through the
// dialog's keyboard rules, clicks, the close box, edits' native changes);
// after every model call the view is refreshed from the model: contents when
// DialogWindow::revision() moved, the focus every time the window holds the
// keyboard, so that the model's focus is always FLTK's focus. A window that
// does not hold the keyboard (minimised, or another window is active) does
// not take it back on its own: on X, giving FLTK's focus to a window asks the
// window manager to activate it, which would also restore a minimised one.
//
// Key routing, for the key event FLTK is delivering:
//  - Alt+F4 is a close request (a window manager would send one instead);
//  - the dialog keys (DialogWindow::isDialogKey: accelerators, Tab,
//    Shift+Tab, Enter and keypad Enter, Escape) go to DialogWindow::key
//    wherever the focus is, never to FLTK's navigation or its
//    Escape-closes-the-window rule;
//  - in an edit every other key is the input widget's own (text, caret and
//    selection keys, clipboard);
//  - elsewhere every key goes to DialogWindow::key (Space presses the focused
//    button or toggles the focused check box).
//
// Widgets are created with new inside the window's begin()/end(): the FLTK
// group owns and deletes them, the view keeps plain pointers.

#include "platform/backend/desktop/DialogUnits.h"
#include "platform/backend/desktop/WindowIcons.h"

#include <FL/Fl_Double_Window.H>

#include <cstdint>
#include <vector>

class Control;
class ControlView;
class DialogWindow;

enum class KeyRoute : std::uint8_t { Model, Native };
// Whether refresh() gives the window the keyboard or only moves the focus
// inside it when it holds the keyboard already.
enum class FocusClaim : std::uint8_t { IfHeld, Take };

class DesktopDialog : public Fl_Double_Window {
public:
    // scale: the display's (DisplayScale::factor()).
    DesktopDialog(DialogWindow& model, double scale);
    ~DesktopDialog() override;

    DialogWindow& model() const { return m_model; }
    const DialogUnits& units() const { return m_units; }

    // Gives the icons and the frame hints (WindowManagerHints) to the window
    // manager, centres the window on the screen and shows it.
    void open();

    // Brings the widgets up to date with the model (see above).
    void refresh(FocusClaim claim = FocusClaim::IfHeld);
    // True while refresh() writes into the widgets: widget changes then are
    // the model's own, not input.
    bool refreshing() const { return m_refresh == RefreshState::Refreshing; }

    // Gives FLTK's focus back to the control the model names (a widget took
    // it on a mouse press that the model has not seen as a click, or the
    // window got the keyboard back).
    void showFocus() { applyFocus(FocusClaim::Take); }

    // Input from the widgets; each ends with refresh().
    KeyRoute routeKey(Control* target);
    void click(Control& control);

    int handle(int event) override;
    void draw() override;
    void resize(int x, int y, int w, int h) override;

private:
    enum class RefreshState : std::uint8_t { Idle, Refreshing };
    enum class Phase : std::uint8_t { Building, Shown, Closing };
    enum class FocusChange : std::uint8_t { Kept, Moved };

    DesktopDialog(DialogWindow& model, const DialogUnits& units);
    ControlView* viewFor(const Control* control) const;
    FocusChange applyFocus(FocusClaim claim);
    bool holdsKeyboard() const;
    void drawPaintedIcons();
    static void closeBox(Fl_Widget* widget, void* self);

    DialogWindow& m_model;
    DialogUnits m_units;
    WindowIcons m_icons;
    std::vector<ControlView*> m_views;
    std::uint64_t m_shownRevision = 0;
    RefreshState m_refresh = RefreshState::Idle;
    Phase m_phase = Phase::Building;
};
