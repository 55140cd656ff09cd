#pragma once
// The desktop view of a message box: a modal window captioned with the box's
// caption (the application title), its icon (the warning sign) left of its
// text, and one OK button, centred on
// the dialog that owns it (on the screen without one). While it is shown no
// other window of the program gets input. Keys go to MessageBoxWindow::key,
// the button and the close box to pressOk.

#include "platform/backend/desktop/DialogUnits.h"

#include <FL/Fl_Double_Window.H>

class MessageBoxButton;
class MessageBoxWindow;
class TextLabel;
class WarningSign;

class DesktopMessageBox : public Fl_Double_Window {
public:
    // owner may be null.
    DesktopMessageBox(MessageBoxWindow& box, const DialogUnits& units, Fl_Window* owner);
    ~DesktopMessageBox() override;

    // Shows the box modally with the keyboard on its OK button.
    void open();

    int handle(int event) override;

private:
    struct Layout;
    DesktopMessageBox(MessageBoxWindow& box, const DialogUnits& units, Fl_Window* owner, const Layout& layout);
    static Layout layOut(const MessageBoxWindow& box, const DialogUnits& units);
    static void okPressed(Fl_Widget* widget, void* self);

    MessageBoxWindow& m_box;
    Fl_Window* m_owner;
    WarningSign* m_icon = nullptr;  // null: the box has no icon
    MessageBoxButton* m_ok = nullptr;
};
