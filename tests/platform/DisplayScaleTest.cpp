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

}  // namespace
