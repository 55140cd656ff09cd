#include "platform/backend/desktop/ScaledBoxes.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// FLTK's two-ring bevels (fl_frame2 grey levels, each group of four one ring
// from the outside in: bottom, right, top, left).
constexpr std::string_view kUpBevel = "AAWWMMTT";
constexpr std::string_view kDownBevel = "WWMMPPAA";

// The bevel at the installed scale: each ring as often as it is pixels thick.
std::string g_up(kUpBevel);
std::string g_down(kDownBevel);
int g_bevel = 2;
int g_line = 1;

std::string thicken(std::string_view bevel, int width)
{
    const int rings = static_cast<int>(bevel.size() / 4);
    std::string out;
    for (int ring = 0; ring < rings; ++ring) {
        // Ring r of n gets its share of width pixels, the outer ones first.
        const int pixels = width * (ring + 1) / rings - width * ring / rings;
        for (int i = 0; i < pixels; ++i)
            out += bevel.substr(static_cast<std::size_t>(ring) * 4, 4);
    }
    return out;
}

void upFrame(int x, int y, int w, int h, Fl_Color /*colour*/)
{
    fl_frame2(g_up.c_str(), x, y, w, h);
}

void downFrame(int x, int y, int w, int h, Fl_Color /*colour*/)
{
    fl_frame2(g_down.c_str(), x, y, w, h);
}

void fillInside(int x, int y, int w, int h, Fl_Color colour)
{
    fl_color(colour);
    fl_rectf(x + g_bevel, y + g_bevel, w - 2 * g_bevel, h - 2 * g_bevel);
}

void upBox(int x, int y, int w, int h, Fl_Color colour)
{
    upFrame(x, y, w, h, colour);
    fillInside(x, y, w, h, colour);
}

void downBox(int x, int y, int w, int h, Fl_Color colour)
{
    downFrame(x, y, w, h, colour);
    fillInside(x, y, w, h, colour);
}

}  // namespace

void ScaledBoxes::install(double scale)
{
    g_line = std::max(1, static_cast<int>(std::lround(scale)));
    g_bevel = std::max(2, static_cast<int>(std::lround(2 * scale)));
    g_up = thicken(kUpBevel, g_bevel);
    g_down = thicken(kDownBevel, g_bevel);
    const auto inset = static_cast<uchar>(g_bevel);
    const auto both = static_cast<uchar>(2 * g_bevel);
    Fl::set_boxtype(FL_UP_BOX, upBox, inset, inset, both, both);
    Fl::set_boxtype(FL_DOWN_BOX, downBox, inset, inset, both, both);
    Fl::set_boxtype(FL_UP_FRAME, upFrame, inset, inset, both, both);
    Fl::set_boxtype(FL_DOWN_FRAME, downFrame, inset, inset, both, both);
}

int ScaledBoxes::bevel()
{
    return g_bevel;
}

void ScaledBoxes::drawFocus(const Fl_Widget& widget, int x, int y, int w, int h)
{
    if (Fl::visible_focus() == 0)
        return;
    fl_color(fl_contrast(FL_BLACK, widget.color()));
    // X dashes grow with the line width: the dots stay square. (Width 0, the
    // thin line, is what FLTK draws at 1.)
    fl_line_style(FL_DOT, g_line > 1 ? g_line : 0);
    // A wide line is centred on the path: keep it inside the rectangle.
    const int half = (g_line - 1) / 2;
    fl_rect(x + half, y + half, w - 2 * half, h - 2 * half);
    fl_line_style(FL_SOLID);
}
