// quorvel-store list.

#include "ToolTest.h"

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

}  // namespace
