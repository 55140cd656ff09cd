#include "platform/backend/desktop/TextLabel.h"

#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

TextLabel::TextLabel(int x, int y, int w, int h, Fl_Align align) : Fl_Widget(x, y, w, h), m_align(align)
{
    box(FL_NO_BOX);
    visible_focus(0);
}

void TextLabel::setText(std::string_view text)
{
    if (m_text == text)
        return;
    m_text.assign(text);
    // The text may reach past the widget: let the parent repaint around it.
    if (parent() != nullptr)
        parent()->redraw();
    else
        redraw();
}

void TextLabel::draw()
{
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(m_text.c_str(), x(), y(), w(), h(), m_align, nullptr, 0);
}

int TextLabel::handle(int /*event*/)
{
    // Static text takes no input.
    return 0;
}
