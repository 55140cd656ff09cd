// quorvel-store list.

#include "ToolTest.h"
#include "tools/DisplayWidth.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

class ListTest : public ToolTest {};

TEST_F(ListTest, AlignsOneEntryALineInChannelOrder)
{
    writeStore({satellite(1, "Das Erste HD"), cable(7, "Kabel eins"), terrestrial(12, "ZDF")});
    ToolResult result = run({"list"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "Channel  Name          System  Frequency  Pol  Symbolrate  Service-ID\n"
        "      1  Das Erste HD  DVB-S2  11494 MHz  H      22000000       10301\n"
        "      7  Kabel eins    DVB-C     410 MHz  -       6900000          57\n"
        "     12  ZDF           DVB-T2    474 MHz  -             0         712\n");
}

TEST_F(ListTest, TsvSeparatesByTabsAndEscapesNames)
{
    TunProgDataTag odd = satellite(3, "");
    odd.strName = "Tab\there\\ Ünï";
    odd.bVerticalPos = 1;
    odd.dwFrequency = 10714250;
    writeStore({odd});
    ToolResult result = run({"list", "--tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "Channel\tName\tSystem\tFrequency\tPol\tSymbolrate\tService-ID\n"
        "3\tTab\\there\\\\ Ünï\tDVB-S2\t10714.25 MHz\tV\t22000000\t10303\n");
}

TEST_F(ListTest, AnEmptyOrMissingStoreListsOnlyTheHeadings)
{
    ToolResult result = run({"list", "--tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Channel\tName\tSystem\tFrequency\tPol\tSymbolrate\tService-ID\n");
}

TEST_F(ListTest, WideAndCombiningCharactersAlignByTheirColumns)
{
    // In a UTF-8 locale a terminal gives each of "総合" two columns and the
    // combining acute accent of "Café" none; in the C locale every
    // character counts as one, as before.
    writeStore({satellite(1, "NHK総合"), satellite(2, "Cafe\u0301"), satellite(3, "ZDF")});
    struct Case {
        const char* locale;
        std::string expected;
    };
    const Case cases[] = {
        {"C.UTF-8",
            "Channel  Name     System  Frequency  Pol  Symbolrate  Service-ID\n"
            "      1  NHK総合  DVB-S2  11494 MHz  H      22000000       10301\n"
            "      2  Cafe\u0301     DVB-S2  11494 MHz  H      22000000       10302\n"
            "      3  ZDF      DVB-S2  11494 MHz  H      22000000       10303\n"},
        {"C",
            "Channel  Name   System  Frequency  Pol  Symbolrate  Service-ID\n"
            "      1  NHK総合  DVB-S2  11494 MHz  H      22000000       10301\n"
            "      2  Cafe\u0301  DVB-S2  11494 MHz  H      22000000       10302\n"
            "      3  ZDF    DVB-S2  11494 MHz  H      22000000       10303\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LC_ALL", c.locale, 1);
        ToolResult result = run({"list"});
        ::unsetenv("LC_ALL");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.expected);
    }
}

TEST(DisplayWidthTest, CountingASCIIAtOnceGivesTheLocalesWidths)
{
    struct Case {
        std::string_view text;
        std::size_t utf8Columns;  // in C.UTF-8
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"", 0}, {"Das Erste HD", 12}, {"\x01\x7F"sv, 2},  // control characters: one column each
        {"a\0b"sv, 3},                                     // a NUL byte too
        {"総合", 4},                                       // wide
        {"NHK総合 HD", 10},                                // ASCII around wide
        {"Cafe\u0301", 4},                                 // a combining mark takes none
        {"\u0301abc", 3},                                  // even first
        {"\xFF\xFE", 2},                                   // not UTF-8: a column a lead byte
        {"ab\x80\x80", 2},                                 // stray continuation bytes: none
        {"x\xE7\xB7", 2},                                  // a character cut short
        {"\xE7\xB7\xCF\x80z", 3},                          // cut short, then a whole one
    };
    for (const char* name : {"C.UTF-8", "C"}) {
        locale_t locale = ::newlocale(LC_CTYPE_MASK, name, locale_t{});
        ASSERT_NE(locale, locale_t{}) << name;
        locale_t previous = ::uselocale(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + std::string(c.text));
            EXPECT_EQ(DisplayWidth::columns(c.text), DisplayWidth::columnsByLocale(c.text));
            if (std::string_view(name) == "C.UTF-8") {
                EXPECT_EQ(DisplayWidth::columns(c.text), c.utf8Columns);
            }
        }
        ::uselocale(previous);
        ::freelocale(locale);
    }
}

}  // namespace
