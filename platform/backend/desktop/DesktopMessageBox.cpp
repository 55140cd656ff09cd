/*
 * Shows a message box model as a fixed-size modal FLTK window. The layout is measured from the
 * text first, because the window's size must be known before its widgets exist; the constructor
 * then places them from that layout, and open() positions and shows the window. Keys, the button
 * and the close box all end in calls on the model, which holds the answer.
 */
#include "platform/backend/desktop/DesktopMessageBox.h"

#include "platform/backend/desktop/FltkKeys.h"
#include "platform/backend/desktop/MessageBoxButton.h"
#include "platform/backend/desktop/TextLabel.h"
#include "platform/backend/desktop/WarningSign.h"
#include "platform/backend/desktop/WindowManagerHints.h"
#include "platform/window/MessageBoxWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

// Longer lines wrap at this width (pixels at 96 dpi).
constexpr int kMaxTextWidth = 420;

}  // namespace

// Rectangles are relative to the window's top left corner. Window size and widget places come from
// the same measurement, so they always agree.
struct DesktopMessageBox::Layout {
    int width;
    int height;
    PixelRect icon;  // empty without an icon
    PixelRect text;
    PixelRect button;
};

// Static because it runs before the window is constructed. It needs the display open, since it
// measures with FLTK's current font.
DesktopMessageBox::Layout DesktopMessageBox::layOut(const MessageBoxWindow& box, const DialogUnits& units)
{
    fl_font(FL_HELVETICA, units.fontPixelSize());
    int textW = 0;
    int textH = 0;
    // A width of 0 asks fl_measure for the unwrapped size. Only text wider than the limit is
    // measured again with wrapping, which may give back a narrower width than the limit.
    fl_measure(box.text().c_str(), textW, textH, 0);
    const int maxTextWidth = units.pixels(kMaxTextWidth);
    if (textW > maxTextWidth) {
        textW = maxTextWidth;
        textH = 0;
        fl_measure(box.text().c_str(), textW, textH, 0);
    }
    // Empty text still takes one line, so the row does not collapse.
    textH = std::max(textH, fl_height());
    const int marginX = units.x(11);
    const int marginY = units.y(11);
    const int buttonW = units.x(50);
    const int buttonH = units.y(14);
    // The icon stands left of the text, about 32 pixels at the 8-point font.
    const int iconSide = box.icon() == MessageIcon::Warning ? units.y(18) : 0;
    const int textX = iconSide > 0 ? marginX + iconSide + units.x(7) : marginX;
    const int rowH = std::max(textH, iconSide);
    // The wider of the text row and the button decides. With margins of 17, a 40-pixel text
    // without an icon needs 74 pixels but a 75-pixel button needs 109, so the box is 109 wide and
    // the text rectangle grows to 75.
    const int width = std::max(textX + textW + marginX, buttonW + 2 * marginX);
    const int height = marginY + rowH + marginY + buttonH + units.y(7);
    // Icon and text are centred on each other within the row. The button's top, counted up from
    // the bottom edge, lands one margin below the row: with margins of 18, a row of 29, a button
    // of 23 and 11 below it, the height is 99 and the button starts at 65.
    return {width, height, {marginX, marginY, iconSide, iconSide},
        {textX, marginY + (rowH - textH) / 2, width - textX - marginX, textH},
        {(width - buttonW) / 2, height - units.y(7) - buttonH, buttonW, buttonH}};
}

DesktopMessageBox::DesktopMessageBox(MessageBoxWindow& box, const DialogUnits& units, Fl_Window* owner)
    : DesktopMessageBox(box, units, owner, layOut(box, units))
{}

DesktopMessageBox::DesktopMessageBox(
    MessageBoxWindow& box, const DialogUnits& units, Fl_Window* owner, const Layout& layout)
    : Fl_Double_Window(layout.width, layout.height),
      m_box(box),
      m_owner(owner)
{
    copy_label(box.caption().c_str());
    size_range(w(), h(), w(), h());
    set_modal();
    // The close box answers the box as OK does.
    callback(&DesktopMessageBox::okPressed, this);

    // The widgets are owned by this window (FLTK's group), as in the dialog.
    begin();
    // A side of 0 stands for no icon, and m_icon then stays null.
    if (layout.icon.w > 0)
        m_icon = new WarningSign(layout.icon.x, layout.icon.y, layout.icon.w);
    auto* text
        = new TextLabel(layout.text.x, layout.text.y, layout.text.w, layout.text.h, FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
    text->labelfont(FL_HELVETICA);
    text->labelsize(units.fontPixelSize());
    text->setText(box.text());
    m_ok = new MessageBoxButton(layout.button.x, layout.button.y, layout.button.w, layout.button.h, box.buttonText());
    m_ok->labelfont(FL_HELVETICA);
    m_ok->labelsize(units.fontPixelSize());
    m_ok->callback(&DesktopMessageBox::okPressed, this);
    end();
}

DesktopMessageBox::~DesktopMessageBox()
{
    hide();
}

void DesktopMessageBox::open()
{
    int areaX = 0;
    int areaY = 0;
    int areaW = 0;
    int areaH = 0;
    // The owner's centre picks the monitor, so the box opens on the same screen as its dialog. An
    // owner that is not shown is treated like none.
    if (m_owner != nullptr && m_owner->shown())
        Fl::screen_work_area(
            areaX, areaY, areaW, areaH, m_owner->x() + m_owner->w() / 2, m_owner->y() + m_owner->h() / 2);
    else
        Fl::screen_work_area(areaX, areaY, areaW, areaH);
    int left = areaX + (areaW - w()) / 2;
    int top = areaY + (areaH - h()) / 2;
    if (m_owner != nullptr && m_owner->shown()) {
        left = m_owner->x() + (m_owner->w() - w()) / 2;
        top = m_owner->y() + (m_owner->h() - h()) / 2;
    }
    // Keep it on the screen.
    left = std::clamp(left, areaX, std::max(areaX, areaX + areaW - w()));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A box larger than the work area is therefore pinned to its top left corner.
    top = std::clamp(top, areaY, std::max(areaY, areaY + areaH - h()));
    position(left, top);
    WindowManagerHints(WindowRole::MessageBox, m_owner).show(*this);
    m_ok->take_focus();
}

int DesktopMessageBox::handle(int event)
{
    switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        // Every key is used, so FLTK's own Escape rule never runs. Alt+F4
        // closes the box, which answers OK.
        if (isCloseShortcut(Fl::event_key(), Fl::event_state()))
            m_box.pressOk();
        else if (const auto key = keyFromFltk(Fl::event_key(), Fl::event_state()))
            m_box.key(*key);
        // Reported as used even when the key has no translation, so nothing falls through to FLTK.
        return 1;
    case FL_FOCUS:
        m_ok->take_focus();
        return 1;
    default:
        return Fl_Double_Window::handle(event);
    }
}

// Shared by the button and the window's close box. As the window's callback it replaces FLTK's
// default of hiding the window: here only the model is told.
void DesktopMessageBox::okPressed(Fl_Widget* /*widget*/, void* self)
{
    static_cast<DesktopMessageBox*>(self)->m_box.pressOk();
}
