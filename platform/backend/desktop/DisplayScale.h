#pragma once
// How large the desktop draws: the factor by which pixels, font sizes and
// dialog units grow over a 96-dpi screen, the size the dialogs were designed
// for. Chosen once, when the display opens, from the first of:
//   1. QUORVEL_SCALE, a number from 0.5 to 8, used as it stands;
//   2. the display's Xft.dpi resource (what desktops set for their fonts);
//   3. the screen's physical size (its width in pixels over millimetres);
//   4. 96 dpi.
// A resolution found on the display (2 or 3) becomes dpi / 96 rounded to the
// nearest quarter, and at least 1: the 100 dpi a virtual X server reports
// stays 1, 192 dpi is 2, and a screen that reports less than 96 dpi (often a
// wrong size) keeps the designed size rather than turning text unreadable.
//
// A window must fit the screen, though: fittedTo() gives the factor at which
// it does, which the backend uses instead when a dialog would be larger than
// the screen's work area at the chosen factor.

#include <string>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

// A width and a height in pixels.
struct PixelExtent {
    int width = 0;
    int height = 0;
};

class DisplayScale {
public:
    enum class Source { Override, XftDpi, ScreenSize, Default };

    // The choice from what the environment and the display say; pure.
    //   scaleOverride: QUORVEL_SCALE's value or null;
    //   xftDpi: the Xft.dpi resource or null; a number from 24 to 2400 counts;
    //   widthPixels, widthMillimetres: the screen's width, 0 when unknown.
    // A value that is not a number in its range is passed over (an override
    // that is set but refused is reported by refusedOverride()).
    static DisplayScale choose(const char* scaleOverride, const char* xftDpi, int widthPixels, int widthMillimetres);

    // The same from QUORVEL_SCALE and the open display's resource database
    // and default screen.
    static DisplayScale forDisplay(_XDisplay* display);

    double factor() const { return m_factor; }
    // The factor for a window that is `designed` large at factor 1, on a
    // screen whose work area is `room`: factor() when the window fits there,
    // else the largest quarter below it at which it does, but never below the
    // designed size (1) unless factor() itself is smaller. A room of 0 (not
    // known) fits everything.
    double fittedTo(PixelExtent designed, PixelExtent room) const;
    Source source() const { return m_source; }
    // QUORVEL_SCALE's value when it was set but not a number from 0.5 to 8;
    // empty otherwise.
    const std::string& refusedOverride() const { return m_refusedOverride; }

private:
    DisplayScale(double factor, Source source, std::string refusedOverride);

    double m_factor;
    Source m_source;
    std::string m_refusedOverride;
};
