#include "platform/backend/desktop/WarningSign.h"

#include <FL/fl_draw.H>

#include <algorithm>

namespace {

constexpr Fl_Color kYellow = 0xF8C80000;  // FLTK's 0xRRGGBB00 form

}  // namespace

WarningSign::WarningSign(int x, int y, int size) : Fl_Widget(x, y, size, size)
{
    box(FL_NO_BOX);
    visible_focus(0);
}

void WarningSign::draw()
{
    const int side = std::min(w(), h());
    const int left = x() + (w() - side) / 2;
    const int top = y() + (h() - side) / 2;
    const int middle = left + side / 2;
    const int bottom = top + side - 1;
    const int right = left + side - 1;

    fl_color(kYellow);
    fl_polygon(middle, top, right, bottom, left, bottom);
    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID | FL_JOIN_ROUND, std::max(1, side / 16));
    fl_loop(middle, top, right, bottom, left, bottom);
    fl_line_style(0);

    // The mark: a bar from a third of the way down to two thirds, then a dot.
    const int bar = std::max(2, side / 9);
    fl_rectf(middle - bar / 2, top + side * 5 / 16, bar, side * 7 / 16);
    fl_rectf(middle - bar / 2, top + side * 13 / 16, bar, bar);
}

int WarningSign::handle(int /*event*/)
{
    return 0;
}
