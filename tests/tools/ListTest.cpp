// quorvel-store list.

#include "ToolTest.h"
#include "tools/DisplayWidth.h"
#include "tools/EntryText.h"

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

TEST_F(ListTest, ANameWiderThanItsColumnIsCutWithAnEllipsisAndTsvKeepsItWhole)
{
    // The Name column shows at most 40 terminal columns: a longer name is cut
    // at a character boundary to 39 and "…" added, so one huge name does not
    // pad every line.
    struct Case {
        const char* what;
        std::string name;
        std::string shown;  // in C.UTF-8
    };
    const std::string forty(40, 'n');
    const Case cases[] = {
        {"exactly 40 columns", forty, forty},
        {"41 columns", forty + "x", std::string(39, 'n') + "…"},
        {"60,000 bytes", std::string(60000, 'L'), std::string(39, 'L') + "…"},
        {"wide characters", std::string(38, 'a') + "総合", std::string(38, 'a') + "…"},
        {"two-byte characters", std::string(30, 'a') + "ééééééééééééé", std::string(30, 'a') + "ééééééééé…"},
        {"a combining mark stays with its letter", std::string(38, 'a') + "e\u0301zz",
            std::string(38, 'a') + "e\u0301…"},
        {"an escape is not split", std::string(37, 'a') + "\x1B" + "zz", std::string(37, 'a') + "…"},
        {"a character escape is not split", std::string(35, 'a') + "\u202Ez", std::string(35, 'a') + "…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TunProgDataTag entry = satellite(1, "");
        entry.strName = c.name.c_str();
        writeStore({entry, satellite(2, "ZDF")});
        ASSERT_EQ(std::string(entry.strName.view()), c.name);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ToolResult result = run({"list"});
        ToolResult tsv = run({"list", "--tsv"});
        ::unsetenv("LC_ALL");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("\n      1  " + c.shown + "  DVB-S2  "), std::string::npos) << result.out;
        // Every line is as long as the cut name makes it, not the whole name.
        EXPECT_LT(result.out.size(), 400u) << result.out;
        EXPECT_NE(tsv.out.find("\n1\t" + EntryText::escapedName(c.name) + "\t"), std::string::npos);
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
