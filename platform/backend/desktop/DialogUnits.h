#pragma once
// Dialog units to pixels through the dialog font's base units: the base
// width is the average width of the 52 letters A-Z and a-z, the base height
// the font's line height; x pixels = x units * base width / 4 and
// y pixels = y units * base height / 8, rounded to the nearest pixel. A
// rectangle maps its left, top, right and bottom edges, so that controls
// that touch in dialog units touch in pixels.
//
// On a screen scaled by a factor (DisplayScale), the base units are those of
// the font at 96 dpi, times the factor, and the font is the 96-dpi size times
// the factor: at a factor of 2 every length is twice the 96-dpi one (to the
// pixel), instead of following the rounding of another font size.

#include "platform/window/Control.h"

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class DialogUnits {
public:
    // Measures FLTK's sans-serif face at the template's point size (8 points
    // is 11 pixels at 96 dpi) and applies the scale factor (above 0); needs
    // the display open.
    static DialogUnits measure(int pointSize, double scale);

    int fontPixelSize() const { return m_fontPixels; }
    double scale() const { return m_scale; }
    // Pixels for a length given in pixels of a 96-dpi screen, at least 1.
    int pixels(int designed) const;

    int x(int units) const;
    int y(int units) const;
    PixelRect rect(DialogRect units) const;

private:
    DialogUnits(int fontPixels, double scale, int baseWidth, int baseHeight);

    int m_fontPixels;
    double m_scale;
    int m_baseWidth;
    int m_baseHeight;
};
