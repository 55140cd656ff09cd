#include "platform/backend/desktop/MessageBoxButton.h"

MessageBoxButton::MessageBoxButton(int x, int y, int w, int h, const char* label) : Fl_Button(x, y, w, h, label) {}

int MessageBoxButton::handle(int event)
{
    // Unused here, the keys travel on to the parent window.
    if (event == FL_KEYBOARD || event == FL_SHORTCUT)
        return 0;
    return Fl_Button::handle(event);
}
