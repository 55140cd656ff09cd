#include "platform/backend/desktop/MessageBoxButton.h"

#include "platform/backend/desktop/ScaledBoxes.h"

#include <FL/Fl.H>

MessageBoxButton::MessageBoxButton(int x, int y, int w, int h, const char* label) : Fl_Button(x, y, w, h, label) {}

int MessageBoxButton::handle(int event)
{
    // Unused here, the keys travel on to the parent window.
    if (event == FL_KEYBOARD || event == FL_SHORTCUT)
        return 0;
    return Fl_Button::handle(event);
}

void MessageBoxButton::draw()
{
    // Fl_Button draws FLTK's 1-pixel ring only while focus rings are on.
    const int rings = Fl::visible_focus();
    Fl::visible_focus(0);
    Fl_Button::draw();
    Fl::visible_focus(rings);
    if (Fl::focus() == this) {
        const Fl_Boxtype frame = box();
        ScaledBoxes::drawFocus(*this, x() + Fl::box_dx(frame), y() + Fl::box_dy(frame), w() - Fl::box_dw(frame) - 1,
            h() - Fl::box_dh(frame) - 1);
    }
}
