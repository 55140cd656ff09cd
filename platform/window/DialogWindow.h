#pragma once
// The window model of one dialog: the plain objects every backend draws and
// the dialog keyboard rules, kept here once for all backends.
//
// Keyboard rules:
//  - an accelerator of the dialog's table sends its command, wherever the focus is;
//  - Tab and Shift+Tab move through the enabled tab stops in template order,
//    wrapping; entering an edit this way selects all its text;
//  - Space presses the focused push button or toggles the focused check box
//    (in an edit it types a blank);
//  - Enter presses the focused push button; elsewhere it sends IDOK, but only
//    while the OK button (id IDOK) is enabled;
//  - Escape, Alt+F4 and every close request send IDCANCEL;
//  - in a focused edit: Left, Right, Home, End (with Shift to select),
//    Backspace and Delete.
// Pressing a disabled control does nothing. Commands run synchronously in the
// host before these calls return.

#include "platform/window/Control.h"
#include "platform/window/DialogHost.h"
#include "platform/window/Key.h"
#include "platform/window/Resource.h"
#include "platform/window/WindowObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class InputResult : std::uint8_t { Handled, Ignored };
enum class FocusReason : std::uint8_t { Program, Tab, Mouse };

// One drawing operation of a paint message, recorded so that tests (and
// backends that draw the minimised window) can see what the program painted.
struct PaintOp {
    enum class Kind : std::uint8_t { BeginPaint, EraseIconBackground, DrawIcon, Default, EndPaint };
    Kind kind;
    int x = 0;
    int y = 0;
    HICON icon = nullptr;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

class DialogWindow : public WindowObject {
public:
    DialogWindow(const DialogTemplate& tmpl, std::span<const Accelerator> accelerators, DialogHost& host);
    ~DialogWindow() override;

    DialogHost& host() const { return m_host; }

    // The template's data.
    const std::string& caption() const { return m_caption; }
    int fontPointSize() const { return m_fontPointSize; }
    DialogRect rect() const { return m_rect; }  // size in dialog units
    std::span<const Accelerator> accelerators() const { return m_accelerators; }

    // Controls in template (tab) order.
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
    Control* control(int id) const;
    // The topmost control whose rectangle holds the point in dialog units.
    Control* controlAt(int x, int y) const;

    // Enables or disables a control. A focused control that is disabled hands
    // the focus on to the next enabled tab stop, so that the focus never rests
    // on a control that cannot take input.
    void enable(Control& control, bool enabled);

    Control* focus() const { return m_focus; }
    // Focus goes only to enabled controls that take it (not static texts).
    void setFocus(Control* control, FocusReason reason = FocusReason::Program);

    // Input from backends.
    InputResult key(KeyEvent event);
    // The keys that belong to the dialog wherever the focus is, a focused
    // edit included: its accelerators, Tab and Shift+Tab (with any
    // modifiers), Enter, Escape and Alt+F4. Every other key acts on the
    // focused control. A backend whose edits are native widgets gives these
    // to key() and leaves the others in an edit to its widget.
    bool isDialogKey(KeyEvent event) const;
    void typeText(std::string_view utf8);  // into the focused edit
    void click(int id);                    // a mouse click on a control
    void closeRequest();                   // close box, Alt+F4, window manager

    // Icons set through WM_SETICON (ICON_BIG, ICON_SMALL).
    HICON icon(WPARAM which) const { return which == ICON_BIG ? m_bigIcon : m_smallIcon; }
    void setIcon(WPARAM which, HICON icon);

    // Minimised state and client size in pixels, as the backend reports them.
    bool iconic() const { return m_iconic; }
    void setIconic(bool iconic);
    PixelSize clientSize() const { return m_clientSize; }
    void setClientSize(PixelSize size);

    // WM_PAINT: runs the host's paint handler and records what it drew.
    void paint();
    void recordPaint(PaintOp op) { m_paintLog.push_back(op); }
    const std::vector<PaintOp>& paintLog() const { return m_paintLog; }

    // The end of the modal loop.
    bool ended() const { return m_ended; }
    int result() const { return m_result; }
    void end(int result);

    // Grows on every change of the model, so that a backend redraws when it moved.
    std::uint64_t revision() const { return m_revision; }

private:
    void press(Control& control);
    void moveFocus(int step, FocusReason reason);
    const Accelerator* acceleratorFor(KeyEvent event) const;
    InputResult dialogKey(KeyEvent event);
    InputResult editKey(Control& edit, KeyEvent event);

    DialogHost& m_host;
    std::string m_caption;
    int m_fontPointSize;
    DialogRect m_rect;
    std::span<const Accelerator> m_accelerators;
    std::uint64_t m_revision = 0;
    std::vector<std::unique_ptr<Control>> m_controls;
    Control* m_focus = nullptr;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    bool m_iconic = false;
    PixelSize m_clientSize;
    std::vector<PaintOp> m_paintLog;
    bool m_ended = false;
    int m_result = 0;
};
