// The desktop's scale: QUORVEL_SCALE first, then Xft.dpi, then the screen's
// physical size, then 96 dpi; found resolutions rounded to quarters, at least 1.

#include "platform/backend/desktop/DisplayScale.h"

#include <gtest/gtest.h>

namespace {

using Source = DisplayScale::Source;

struct ScaleCase {
    const char* scaleOverride;
    const char* xftDpi;
    int widthPixels;
    int widthMillimetres;
    double factor;
    Source source;
    const char* refused;
};

// clang-format off
const ScaleCase kCases[] = {
    // override   Xft.dpi   width px  mm   factor  source               refused
    {nullptr,     nullptr,  0,        0,   1.0,    Source::Default,     ""},
    {nullptr,     nullptr,  1280,     325, 1.0,    Source::ScreenSize,  ""},     // 100 dpi
    {nullptr,     nullptr,  1280,     169, 2.0,    Source::ScreenSize,  ""},     // 192 dpi
    {nullptr,     nullptr,  1280,     677, 1.0,    Source::ScreenSize,  ""},     // 48 dpi: never smaller
    {nullptr,     nullptr,  1280,     0,   1.0,    Source::Default,     ""},     // size unknown
    {nullptr,     "96",     1280,     169, 1.0,    Source::XftDpi,      ""},     // the resource wins
    {nullptr,     "192",    1280,     325, 2.0,    Source::XftDpi,      ""},
    {nullptr,     "120",    0,        0,   1.25,   Source::XftDpi,      ""},
    {nullptr,     "144",    0,        0,   1.5,    Source::XftDpi,      ""},
    {nullptr,     "130",    0,        0,   1.25,   Source::XftDpi,      ""},     // nearest quarter
    {nullptr,     "96.5",   0,        0,   1.0,    Source::XftDpi,      ""},
    {nullptr,     "dpi",    1280,     169, 2.0,    Source::ScreenSize,  ""},     // not a number: passed over
    {nullptr,     "-192",   0,        0,   1.0,    Source::Default,     ""},
    {nullptr,     "0",      0,        0,   1.0,    Source::Default,     ""},
    {"2",         "96",     1280,     325, 2.0,    Source::Override,    ""},
    {"1.5",       nullptr,  0,        0,   1.5,    Source::Override,    ""},
    {"0.5",       "192",    0,        0,   0.5,    Source::Override,    ""},     // as it stands
    {"8",         nullptr,  0,        0,   8.0,    Source::Override,    ""},
    {"1.1",       nullptr,  0,        0,   1.1,    Source::Override,    ""},     // not rounded
    {"",          "192",    0,        0,   2.0,    Source::XftDpi,      ""},     // empty is unset
    {"9",         "192",    0,        0,   2.0,    Source::XftDpi,      "9"},
    {"0.4",       nullptr,  0,        0,   1.0,    Source::Default,     "0.4"},
    {"two",       nullptr,  1280,     169, 2.0,    Source::ScreenSize,  "two"},
    {" 2",        nullptr,  0,        0,   1.0,    Source::Default,     " 2"},
    {"2x",        nullptr,  0,        0,   1.0,    Source::Default,     "2x"},
    {"-1",        nullptr,  0,        0,   1.0,    Source::Default,     "-1"},
};
// clang-format on

TEST(DisplayScaleTest, ChoosesFromOverrideResourceScreenSizeThenDefault)
{
    for (const ScaleCase& row : kCases) {
        SCOPED_TRACE(testing::Message() << "QUORVEL_SCALE=" << (row.scaleOverride ? row.scaleOverride : "(unset)")
                                        << " Xft.dpi=" << (row.xftDpi ? row.xftDpi : "(unset)") << " screen "
                                        << row.widthPixels << " px / " << row.widthMillimetres << " mm");
        const DisplayScale scale
            = DisplayScale::choose(row.scaleOverride, row.xftDpi, row.widthPixels, row.widthMillimetres);
        EXPECT_DOUBLE_EQ(scale.factor(), row.factor);
        EXPECT_EQ(scale.source(), row.source);
        EXPECT_EQ(scale.refusedOverride(), row.refused);
    }
}

struct FitCase {
    const char* scaleOverride;
    const char* xftDpi;
    PixelExtent room;
    double factor;
};

// The editor's dialog is 515 x 488 pixels at factor 1.
constexpr PixelExtent kDialog{515, 488};

// clang-format off
const FitCase kFitCases[] = {
    // override  Xft.dpi  work area      factor
    {"3",        nullptr, {1280, 1024},  2.0},    // 1545 x 1464 does not fit
    {"2",        nullptr, {1280, 1024},  2.0},    // 1030 x 976 does
    {"2",        nullptr, {1030, 976},   2.0},    // to the pixel
    {"2",        nullptr, {1030, 975},   1.75},
    {"2.1",      nullptr, {1280, 1025},  2.1},    // an override that fits stands
    {"2.3",      nullptr, {1280, 1000},  2.0},    // else quarters below it
    {nullptr,    "240",   {1280, 1024},  2.0},    // 2.5 from the resolution
    {nullptr,    "240",   {0, 0},        2.5},    // a work area not known fits
    {"1.5",      nullptr, {640, 480},    1.0},    // never below the designed size
    {"0.5",      nullptr, {100, 100},    0.5},    // nor below an override under 1
    {"0.8",      nullptr, {640, 480},    0.8},
};
// clang-format on

TEST(DisplayScaleTest, FitsTheWindowToTheWorkArea)
{
    for (const FitCase& row : kFitCases) {
        SCOPED_TRACE(testing::Message() << "QUORVEL_SCALE=" << (row.scaleOverride ? row.scaleOverride : "(unset)")
                                        << " Xft.dpi=" << (row.xftDpi ? row.xftDpi : "(unset)") << " room "
                                        << row.room.width << " x " << row.room.height);
        const DisplayScale scale = DisplayScale::choose(row.scaleOverride, row.xftDpi, 0, 0);
        EXPECT_DOUBLE_EQ(scale.fittedTo(kDialog, row.room), row.factor);
    }
}

}  // namespace
