/*
 * Turns what the environment and the X display report into one drawing factor, and lowers that
 * factor for windows that would not fit. forDisplay gathers the raw values and hands them to
 * choose, which touches no display and returns at the first usable source. An override that was
 * refused travels along in the result of whichever later source wins. fittedTo works from the
 * stored factor without changing it, so each window can be fitted separately.
 */
#include "platform/backend/desktop/DisplayScale.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr double kDesignedDpi = 96.0;
constexpr double kMinOverride = 0.5;
constexpr double kMaxOverride = 8.0;
constexpr double kMinDpi = 24.0;
constexpr double kMaxDpi = 2400.0;

// A plain decimal number (no sign, no blanks, digits and one optional point)
// within [low, high].
std::optional<double> number(const char* text, double low, double high)
{
    if (text == nullptr)
        return std::nullopt;
    const std::string_view view(text);
    // from_chars alone would also take a minus sign, an exponent, "inf" or "nan"; this filter
    // keeps them out.
    if (view.empty() || view.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // from_chars stops at the first character it cannot use: "1.5.2" yields 1.5 with the end at
    // the second point, so only the end check refuses it.
    if (error != std::errc() || end != view.data() + view.size() || !(value >= low && value <= high))
        return std::nullopt;
    return value;
}

// dpi / 96 to the nearest quarter, at least 1.
double factorForDpi(double dpi)
{
    // For example 120 dpi gives 1.25 * 4 = 5 quarters, so 1.25; 110 dpi gives 4.58, rounded to 5,
    // so 1.25 too.
    return std::max(1.0, std::round(dpi / kDesignedDpi * 4.0) / 4.0);
}

}  // namespace

DisplayScale DisplayScale::choose(const char* scaleOverride, const char* xftDpi, int widthPixels, int widthMillimetres)
{
    // Stays empty when the override is null or empty, so an unset variable is not reported as
    // refused.
    std::string refused;
    if (scaleOverride != nullptr && *scaleOverride != '\0') {
        if (const auto factor = number(scaleOverride, kMinOverride, kMaxOverride))
            return DisplayScale(*factor, Source::Override, {});
        refused = scaleOverride;
    }
    if (const auto dpi = number(xftDpi, kMinDpi, kMaxDpi))
        return DisplayScale(factorForDpi(*dpi), Source::XftDpi, std::move(refused));
    if (widthPixels > 0 && widthMillimetres > 0) {
        // 25.4 millimetres make an inch: 3840 pixels over 600 mm are 162.56 dpi, which becomes a
        // factor of 1.75.
        const double dpi = widthPixels * 25.4 / widthMillimetres;
        if (dpi >= kMinDpi && dpi <= kMaxDpi)
            return DisplayScale(factorForDpi(dpi), Source::ScreenSize, std::move(refused));
    }
    return DisplayScale(1.0, Source::Default, std::move(refused));
}

DisplayScale DisplayScale::forDisplay(_XDisplay* display)
{
    // Xlib reads the resource database from the RESOURCE_MANAGER property
    // (xrdb), as Xft does.
    const char* xftDpi = XGetDefault(display, "Xft", "dpi");
    // The screen macros read the display structure directly, so display must be an open
    // connection.
    const int screen = DefaultScreen(display);
    return choose(std::getenv("QUORVEL_SCALE"), xftDpi, DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}

double DisplayScale::fittedTo(PixelExtent designed, PixelExtent room) const
{
    const auto fits = [&](double factor) {
        // A length at the factor is within a pixel of designed * factor.
        return (room.width <= 0 || std::ceil(designed.width * factor) <= room.width)
            && (room.height <= 0 || std::ceil(designed.height * factor) <= room.height);
    };
    if (fits(m_factor))
        return m_factor;
    // A factor already below 1 is its own floor: 0.75 comes back as 0.75 even when the window does
    // not fit.
    const double floor = std::min(m_factor, 1.0);
    // Start at the next quarter below the refused factor: 1.6 starts at 1.5, and 2 starts at 1.75.
    // Quarters are exact in binary, so the comparison and the steps carry no rounding error.
    double factor = std::floor(m_factor * 4.0) / 4.0;
    if (factor == m_factor)
        factor -= 0.25;
    while (factor > floor && !fits(factor))
        factor -= 0.25;
    // The loop may end at the floor without a fit; the window is then still larger than the room.
    return std::max(factor, floor);
}

DisplayScale::DisplayScale(double factor, Source source, std::string refusedOverride)
    : m_factor(factor),
      m_source(source),
      m_refusedOverride(std::move(refusedOverride))
{}
