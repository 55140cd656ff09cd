// The field meanings: families, units, display names and the known-code
// checks, taken against the kernel's own constants.

#include "formats/FieldMeaning.h"

#include <gtest/gtest.h>

namespace {

// Checks how the numeric codes of a channel entry are interpreted: which family a delivery system
// belongs to, the unit of its frequency, the text shown for a code, whether a code is known, and
// which tone a frequency implies. Inputs are mostly the kernel's named constants, while the
// expected texts spell out the numbers. The tests share no state and need no order.
TEST(FieldMeaning, FamiliesAndFrequencyUnits)
{
    EXPECT_TRUE(isSatellite(SYS_DVBS));
    EXPECT_TRUE(isSatellite(SYS_DVBS2));
    EXPECT_FALSE(isSatellite(SYS_DVBC_ANNEX_A));
    EXPECT_FALSE(isSatellite(SYS_DVBT2));
    // A number that is no delivery system at all must answer no, not fall into a family.
    EXPECT_FALSE(isSatellite(999));
    EXPECT_EQ(systemFamily(SYS_DVBT), SystemFamily::Terrestrial);
    EXPECT_EQ(systemFamily(SYS_DVBC_ANNEX_C), SystemFamily::Cable);
    EXPECT_EQ(systemFamily(SYS_ATSC), SystemFamily::Atsc);
    // The unit depends on the system: satellite frequencies count in kHz, terrestrial ones in Hz.
    // The number is shown unscaled, so 11494000 kHz is 11.494 GHz and 538000000 Hz is 538 MHz.
    EXPECT_EQ(frequencyUnit(SYS_DVBS2), "kHz");
    EXPECT_EQ(frequencyUnit(SYS_DVBT), "Hz");
    EXPECT_EQ(describeFrequency(11'494'000, SYS_DVBS2), "11494000 kHz");
    EXPECT_EQ(describeFrequency(538'000'000, SYS_DVBT2), "538000000 Hz");
}

// The raw code comes first, in decimal, and its meaning follows in brackets, so 0x19 shows as 25
// and a code without a name still shows its number, as in "200 (unknown)".
TEST(FieldMeaning, DescribesValuesAsTheStoreToolShowsThem)
{
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {describeModulation(PSK_8),        "9 (8PSK)"},
        {describeModulation(QAM_256),      "5 (256QAM)"},
        {describeModulation(200),          "200 (unknown)"},
        {describeStandard(SYS_DVBS2),      "6 (DVB-S2)"},
        {describeStandard(SYS_DVBC_ANNEX_A), "1 (DVB-C)"},
        {describeStandard(SYS_UNDEFINED),  "0 (unknown)"},
        {describeCodeRate(FEC_3_4),        "3 (3/4)"},
        {describeCodeRate(FEC_AUTO),       "9 (auto)"},
        {describeCodeRate(FEC_3_5),        "10 (3/5)"},
        {describeServiceType(0x19),        "25 (H.264 HD TV)"},
        {describeServiceType(0x02),        "2 (radio)"},
        {describeServiceType(0x0A),        "10 (advanced codec radio)"},
        {describeServiceType(0x00),        "0 (unknown)"},
        {describeServiceType(0x90),        "144 (user defined)"},
        {describeSymbolrate(27'500'000),   "27500000 symbols/s"},
        {describePolarisation(1),          "1 (vertical)"},
        {describeTone(0),                  "0 (off: low band)"},
    };
    // clang-format on
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(FieldMeaning, KnownCodesEndWithTheKernelsEnums)
{
    // Each last accepted code is paired with the number right after it, so a limit that is off by
    // one in either direction fails.
    EXPECT_TRUE(isKnownModulation(QAM_4_NR));
    EXPECT_FALSE(isKnownModulation(QAM_4_NR + 1));
    EXPECT_TRUE(isKnownCodeRate(FEC_2_5));
    EXPECT_FALSE(isKnownCodeRate(FEC_2_5 + 1));
    EXPECT_TRUE(isKnownStandard(SYS_DVBC_ANNEX_C));
    EXPECT_FALSE(isKnownStandard(SYS_DVBC_ANNEX_C + 1));
    // The kernel's enum has this value, yet it names no standard, so the check needs a lower limit
    // as well as an upper one.
    EXPECT_FALSE(isKnownStandard(SYS_UNDEFINED));
    // Known service types have gaps between them: 0x02 and 0x0A are known but 0x09 is not, so a
    // plain range check would fail one of these two loops.
    for (const int type : {0x01, 0x02, 0x0A, 0x0C, 0x16, 0x19, 0x1F})
        EXPECT_TRUE(isKnownServiceType(static_cast<DWORD>(type))) << type;
    for (const int type : {0x00, 0x09, 0x12, 0x21, 0x7F, 0xFF})
        EXPECT_FALSE(isKnownServiceType(static_cast<DWORD>(type))) << type;
}

TEST(FieldMeaning, TheHighBandStartsAt11700MHz)
{
    // The argument is in kHz. The limit itself, 11'700'000, already belongs to the high band, so
    // the comparison must include it.
    EXPECT_FALSE(toneForFrequency(11'699'999));
    EXPECT_TRUE(toneForFrequency(11'700'000));
}

}  // namespace
