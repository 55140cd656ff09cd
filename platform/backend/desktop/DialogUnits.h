#pragma once
// Dialog units to pixels through the dialog font's base units: the base
// width is the average width of the 52 letters A-Z and a-z, the base height
// the font's line height; x pixels = x units * base width / 4 and
// y pixels = y units * base height / 8, rounded to the nearest pixel. A
// rectangle maps its left, top, right and bottom edges, so that controls
// that touch in dialog units touch in pixels.

#include "platform/window/Control.h"

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class DialogUnits {
public:
    // The font the desktop draws dialogs in: FLTK's sans-serif face at the
    // template's point size (8 points is 11 pixels, at 96 pixels an inch).
    static int fontPixels(int pointSize);

    // Measures the sans-serif face at the given pixel size; needs the display open.
    static DialogUnits measure(int fontPixels);

    int fontPixelSize() const { return m_fontPixels; }
    int baseWidth() const { return m_baseWidth; }
    int baseHeight() const { return m_baseHeight; }

    int x(int units) const;
    int y(int units) const;
    PixelRect rect(DialogRect units) const;

private:
    DialogUnits(int fontPixels, int baseWidth, int baseHeight);

    int m_fontPixels;
    int m_baseWidth;
    int m_baseHeight;
};
