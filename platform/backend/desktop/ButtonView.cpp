#include "platform/backend/desktop/ButtonView.h"

#include "platform/backend/desktop/DesktopDialog.h"
#include "platform/backend/desktop/DialogUnits.h"
#include "platform/backend/desktop/ScaledBoxes.h"
#include "platform/window/Control.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

ButtonView::ButtonView(DesktopDialog& dialog, Control& control, PixelRect rect, int fontPixels)
    : Fl_Button(rect.x, rect.y, rect.w, rect.h),
      ControlView(control),
      m_dialog(dialog)
{
    labelfont(FL_HELVETICA);
    labelsize(fontPixels);
    when(FL_WHEN_RELEASE);
    callback(&ButtonView::clicked, this);
    showModel();
}

void ButtonView::showModel()
{
    const char* current = label();
    if (current == nullptr || m_control.text() != current)
        copy_label(m_control.text().c_str());
    showEnabled(*this, m_control.enabled());
}

int ButtonView::handle(int event)
{
    switch (event) {
    case FL_KEYBOARD:
        m_dialog.routeKey(&m_control);
        return 1;
    case FL_SHORTCUT:
        return 0;
    case FL_PUSH: {
        // FLTK moves the focus on the press; the model moves it on the click,
        // and a press released elsewhere must leave it where it was.
        const int used = Fl_Button::handle(event);
        m_dialog.showFocus();
        return used;
    }
    default:
        return Fl_Button::handle(event);
    }
}

void ButtonView::draw()
{
    // As Fl_Button draws, but the label as plain text.
    const Fl_Boxtype face = value() != 0 ? (down_box() != FL_NO_BOX ? down_box() : fl_down(box())) : box();
    draw_box(face, color());
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    const int shift = value() != 0 ? 1 : 0;
    fl_draw(label() != nullptr ? label() : "", x() + shift, y() + shift, w(), h(), FL_ALIGN_CENTER, nullptr, 0);
    if (Fl::focus() == this) {
        // Where FLTK's draw_focus() puts it: inside the bevel.
        const Fl_Boxtype frame = box();
        ScaledBoxes::drawFocus(*this, x() + Fl::box_dx(frame), y() + Fl::box_dy(frame), w() - Fl::box_dw(frame) - 1,
            h() - Fl::box_dh(frame) - 1);
    }
}

void ButtonView::clicked(Fl_Widget* /*widget*/, void* self)
{
    auto* view = static_cast<ButtonView*>(self);
    view->m_dialog.click(view->m_control);
}
