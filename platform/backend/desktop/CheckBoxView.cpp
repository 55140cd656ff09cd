/*
 * Draws a check box on a bare FLTK widget and turns mouse input into clicks for the dialog.
 * showModel copies text, check state and enabled state from the control, and draw paints from
 * those copies plus the press state. handle tracks the press from push through drag to release but
 * leaves the check state alone, so the mark changes only when showModel runs after the model has
 * changed.
 */
#include "platform/backend/desktop/CheckBoxView.h"

#include "platform/backend/desktop/DesktopDialog.h"
#include "platform/backend/desktop/DialogUnits.h"
#include "platform/backend/desktop/ScaledBoxes.h"
#include "platform/window/Control.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

// The square's side, as on the dialogs this one was designed with, and the
// space between the square and the text; pixels at 96 dpi.
constexpr int kBoxSide = 13;
constexpr int kGap = 4;

}  // namespace

CheckBoxView::CheckBoxView(DesktopDialog& dialog, Control& control, PixelRect rect, int fontPixels)
    : Fl_Widget(rect.x, rect.y, rect.w, rect.h),
      ControlView(control),
      m_dialog(dialog)
{
    // draw fills this flat box first, which wipes the old tick and focus box before the new state
    // is painted.
    box(FL_FLAT_BOX);
    labelfont(FL_HELVETICA);
    labelsize(fontPixels);
    showModel();
}

void CheckBoxView::showModel()
{
    const char* current = label();
    if (current == nullptr || m_control.text() != current)
        copy_label(m_control.text().c_str());
    if (m_checked != m_control.checked()) {
        m_checked = m_control.checked();
        redraw();
    }
    showEnabled(*this, m_control.enabled());
}

int CheckBoxView::handle(int event)
{
    switch (event) {
    case FL_KEYBOARD:
        m_dialog.routeKey(&m_control);
        return 1;
    // Returning 1 accepts the focus; a plain Fl_Widget would refuse it.
    case FL_FOCUS:
    case FL_UNFOCUS:
        redraw();
        return 1;
    case FL_ENTER:
    case FL_LEAVE:
        return 1;
    case FL_PUSH:
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 0;
        m_press = PressState::Pressed;
        redraw();
        // FLTK sends the drags and the release to the widget that accepted the push.
        return 1;
    case FL_DRAG: {
        const PressState over = Fl::event_inside(this) ? PressState::Pressed : PressState::Released;
        if (over != m_press) {
            m_press = over;
            redraw();
        }
        return 1;
    }
    case FL_RELEASE: {
        // Read before the state is reset below. The click comes last because it can run a command,
        // and by then the box is no longer pressed.
        const bool inside = m_press == PressState::Pressed && Fl::event_inside(this);
        m_press = PressState::Released;
        redraw();
        if (inside)
            m_dialog.click(m_control);
        return 1;
    }
    default:
        return 0;
    }
}

void CheckBoxView::draw()
{
    draw_box(box(), color());
    fl_font(labelfont(), labelsize());
    const char* text = label() != nullptr ? label() : "";
    // fl_width gives a fraction that the cast cuts off; the extra pixel keeps the last letter
    // inside.
    const int textWidth = static_cast<int>(fl_width(text)) + 1;
    const DialogUnits& units = m_dialog.units();
    // A low control shrinks the square to its height. With side 13 in a height of 20, the square
    // starts 3 pixels down.
    const int side = std::min(units.pixels(kBoxSide), h());
    const int boxY = y() + (h() - side) / 2;
    const bool leftText = m_control.textLeft();
    const int boxX = leftText ? x() + w() - side : x();
    const int textX = leftText ? x() : x() + side + units.pixels(kGap);

    // The square: sunken, white while enabled (grey while pressed), with its mark.
    const Fl_Color face = (active_r() && m_press == PressState::Released) ? FL_BACKGROUND2_COLOR : FL_BACKGROUND_COLOR;
    draw_box(FL_DOWN_BOX, boxX, boxY, side, side, face);
    if (m_checked) {
        fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
        // A tick inside the sunken frame: its wide line is centred on the
        // path, so the path keeps half a line from the frame.
        const int line = units.pixels(2);
        const int pad = Fl::box_dx(FL_DOWN_BOX) + line / 2;
        const int span = side - 2 * pad - 1;
        const int left = boxX + pad;
        const int top = boxY + pad;
        fl_line_style(FL_SOLID, line);
        fl_line(left, top + span / 2, left + span / 3, top + span - 1, left + span, top);
        // The line style is shared drawing state, so it goes back to the default before anything
        // else draws.
        fl_line_style(0);
    }

    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(text, textX, y(), textWidth, h(), FL_ALIGN_LEFT, nullptr, 0);
    if (Fl::focus() == this) {
        const int textHeight = fl_height();
        const int textY = y() + (h() - textHeight) / 2;
        const int aside = units.pixels(2);
        const int above = units.pixels(1);
        // The box reaches aside past the text on the left and above on the right: text 50 wide at
        // 17, with 2 and 1, gives a box from 15 that is 53 wide.
        ScaledBoxes::drawFocus(*this, textX - aside, textY - above, textWidth + aside + above, textHeight + 2 * above);
    }
}
