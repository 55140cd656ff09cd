/*
 * Converts dialog units to pixels. The base units are measured once, from the font at its 96-dpi
 * size, and the screen's scale factor is applied only in the conversions, so the layout keeps its
 * proportions at every scale.
 */
#include "platform/backend/desktop/DialogUnits.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

namespace {

// Pixels a point on the 96-dpi screens the dialogs were laid out for.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// units * base * scale / divisor, rounded to the nearest integer.
int scaled(int units, int base, double scale, int divisor)
{
    // Rounds once, after the whole product; halves go away from zero. 7 units at base width 6 and
    // scale 1 give 42 / 4 = 10.5, so 11.
    return static_cast<int>(std::lround(static_cast<double>(units) * base * scale / divisor));
}

}  // namespace

DialogUnits DialogUnits::measure(int pointSize, double scale)
{
    const int designedPixels = static_cast<int>(std::lround(pointSize * kPixelsPerPoint));
    // fl_width and fl_height read the current font, so this must come before both.
    fl_font(FL_HELVETICA, designedPixels);
    const double letters = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average of 52 widths, rounded to whole pixels.
    const int width = static_cast<int>(std::lround(letters / 52.0));
    const int fontPixels = std::max(1, static_cast<int>(std::lround(designedPixels * scale)));
    // A base of 0 would collapse every rectangle, hence the fallback to 1.
    return DialogUnits(fontPixels, scale, width > 0 ? width : 1, fl_height() > 0 ? fl_height() : 1);
}

DialogUnits::DialogUnits(int fontPixels, double scale, int baseWidth, int baseHeight)
    : m_fontPixels(fontPixels),
      m_scale(scale),
      m_baseWidth(baseWidth),
      m_baseHeight(baseHeight)
{}

int DialogUnits::pixels(int designed) const
{
    return std::max(1, static_cast<int>(std::lround(designed * m_scale)));
}

int DialogUnits::x(int units) const
{
    return scaled(units, m_baseWidth, m_scale, 4);
}

int DialogUnits::y(int units) const
{
    return scaled(units, m_baseHeight, m_scale, 8);
}

PixelRect DialogUnits::rect(DialogRect units) const
{
    const int left = x(units.x);
    const int top = y(units.y);
    // Sizes are differences of rounded edges. At base width 6, x 7 and cx 7 give edges 11 and 21,
    // so width 10; rounding cx alone would give 11 and overlap a neighbour starting at 14.
    return {left, top, x(units.x + units.cx) - left, y(units.y + units.cy) - top};
}
