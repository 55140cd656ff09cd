#include "platform/backend/desktop/DialogUnits.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace {

// Pixels a point on the screens the dialog was laid out for.
// FIXME: follow the screen's real resolution on high-density displays.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// a * b / c rounded to the nearest integer, for non-negative b and c > 0.
int mulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long rounded = product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
    return static_cast<int>(rounded);
}

}  // namespace

int DialogUnits::fontPixels(int pointSize)
{
    return static_cast<int>(std::lround(pointSize * kPixelsPerPoint));
}

DialogUnits DialogUnits::measure(int fontPixels)
{
    fl_font(FL_HELVETICA, fontPixels);
    const double letters = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average of 52 widths, rounded to whole pixels.
    const int width = static_cast<int>(std::lround(letters / 52.0));
    return DialogUnits(fontPixels, width > 0 ? width : 1, fl_height() > 0 ? fl_height() : 1);
}

DialogUnits::DialogUnits(int fontPixels, int baseWidth, int baseHeight)
    : m_fontPixels(fontPixels), m_baseWidth(baseWidth), m_baseHeight(baseHeight)
{
}

int DialogUnits::x(int units) const
{
    return mulDiv(units, m_baseWidth, 4);
}

int DialogUnits::y(int units) const
{
    return mulDiv(units, m_baseHeight, 8);
}

PixelRect DialogUnits::rect(DialogRect units) const
{
    const int left = x(units.x);
    const int top = y(units.y);
    return {left, top, x(units.x + units.cx) - left, y(units.y + units.cy) - top};
}
