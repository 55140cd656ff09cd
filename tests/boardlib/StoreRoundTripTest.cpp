// What a save writes and a load reads back.

#include "BoardTest.h"

#include <climits>
#include <string>

namespace {

using namespace std::string_literals;

// Tests set records through the public calls, send them through the file and compare them as
// ProgramEntry values, which covers the name and the numbers together.
class StoreRoundTripTest : public BoardTest {
protected:
    // Saves, closes, opens and loads again: everything after comes from the file.
    static void saveAndReload()
    {
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        openAndLoad();
    }

    static ProgramEntry fetch(int channel)
    {
        int size = kTunProgDataSize;
        TunProgDataTag record;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return. After a failure the caller still compares the record, so the channel in
        // the message shows where it began.
        EXPECT_EQ(DVB_GetDBProgData(channel, size, &record), DVB_OK) << "channel " << channel;
        return ProgramEntry::fromRecord(record);
    }
};

std::string everyByte()
{
    std::string bytes;
    // The counter is an int: an 8-bit one could never reach 256, and the loop would not end.
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

struct NameRow {
    const char* description;
    std::string name;
};

TEST_F(StoreRoundTripTest, HostileNamesSurviveByteForByte)
{
    std::string longName;
    for (int i = 0; i < 400; ++i)
        longName += everyByte();  // 102,400 bytes, every escape many times over
    // Names with a NUL need the s suffix, which keeps the literal's full length; as a plain C
    // string "a\0b" would end after the a. The backslash rows tell an escape from text that looks
    // like one: a backslash and a t must not come back as a tab.
    const NameRow rows[] = {
        {"empty", ""},
        {"tab", "BBC\tOne"},
        {"newline", "line\nbreak"},
        {"carriage return", "cr\rhere"},
        {"CRLF", "\r\n"},
        {"backslash", "back\\slash"},
        {"the two characters backslash t", "\\t"},
        {"lone backslash", "\\"},
        {"trailing backslash", "end\\"},
        {"escaped-looking sequences", "\\\\n\\0\\r"},
        {"embedded NUL", "a\0b"s},
        {"only NUL", "\0"s},
        {"UTF-8", "Ünïcødé 日本 📺"},
        {"invalid UTF-8", "\xff\xfe\xc3(\xa0\xed\xa0\x80"},
        {"every byte", everyByte()},
        {"very long", longName},
    };
    openAndLoad();
    int channel = 0;
    for (const NameRow& row : rows) {
        // Channels are numbered from 1 in row order, so the first row is channel 1.
        TunProgDataTag record = makeRecord(++channel, row.name);
        ASSERT_EQ(DVB_SetDBProgData(kTunProgDataSize, record), DVB_OK) << row.description;
    }

    saveAndReload();

    // Back to 0, so the second pass gives each row the same channel as the first.
    channel = 0;
    for (const NameRow& row : rows) {
        SCOPED_TRACE(row.description);
        const ProgramEntry entry = fetch(++channel);
        EXPECT_EQ(entry.name.size(), row.name.size());
        EXPECT_TRUE(entry.name == row.name);  // not EXPECT_EQ: no 100 kB failure message
        // Compares the whole entry, so a name that spilled into the fields after it would show
        // too.
        EXPECT_EQ(entry, ProgramEntry::fromRecord(makeRecord(channel, row.name)));
    }
}

TEST_F(StoreRoundTripTest, EveryFieldSurvivesAtItsExtremes)
{
    // The other fields keep the values TunProgDataTag starts with. The channel must be set, as a
    // load refuses channel 0.
    TunProgDataTag lowest;
    lowest.nChannel = 1;
    TunProgDataTag highest;
    highest.nChannel = INT_MAX;
    // Each field gets the maximum of its own width, so a column read or written through a narrower
    // or signed type would come back changed.
    highest.dwFrequency = highest.dwStandard = highest.dwExtraInfo = highest.dwSymbolrate = UINT32_MAX;
    highest.dwReserved1 = highest.dwReserved2 = UINT32_MAX;
    highest.wProgNr = highest.wTSID = highest.wNWID = highest.wServiceID = UINT16_MAX;
    highest.wVideoPID = highest.wAudioPID = highest.wPMTPID = UINT16_MAX;
    highest.wTxtPID = highest.wSubtitlingPID = highest.wDataPID = UINT16_MAX;
    highest.byModulation = highest.byFEC = highest.byProgType = highest.byIPFilter = UINT8_MAX;
    highest.b22kHz = highest.bVerticalPos = TRUE;
    openAndLoad();
    setAll({lowest, highest});

    saveAndReload();

    EXPECT_EQ(fetch(1), ProgramEntry::fromRecord(lowest));
    EXPECT_EQ(fetch(INT_MAX), ProgramEntry::fromRecord(highest));
    int count = 0;
    // The second result is the highest channel, not a position: two entries, yet INT_MAX.
    int top = 0;
    ASSERT_EQ(DVB_GetDBProgCount(&count, &top), DVB_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(top, INT_MAX);
}

// One small list, in both directions: the text a save writes, field by field,
// and the list a load makes of that same text.
TEST_F(StoreRoundTripTest, StoreTextIsExactlyAsDocumented)
{
    TunProgDataTag first;  // every field different, to pin the column order
    first.nChannel = 1;
    first.strName = "Line\nCR\r";
    first.dwFrequency = 100;
    first.dwStandard = 101;
    first.dwExtraInfo = 102;
    first.wProgNr = 103;
    first.wTSID = 104;
    first.wNWID = 105;
    first.wServiceID = 106;
    first.byModulation = 107;
    first.byFEC = 108;
    first.dwSymbolrate = 109;
    // The flags can hold just 0 or 1, so one record cannot make them differ from all other
    // columns. This record has 1 and 0 and the third has 0 and 1, which would reveal the two being
    // swapped.
    first.b22kHz = TRUE;
    first.bVerticalPos = FALSE;
    first.byProgType = 110;
    first.wVideoPID = 111;
    first.wAudioPID = 112;
    first.wPMTPID = 113;
    first.wTxtPID = 114;
    first.wSubtitlingPID = 115;
    first.wDataPID = 116;
    first.byIPFilter = 117;
    first.dwReserved1 = 118;
    first.dwReserved2 = 119;
    TunProgDataTag third;
    third.nChannel = 3;
    // The s suffix keeps the NUL at the end of the name, which the store writes as a backslash and
    // a 0.
    third.strName = "Tab\tand\\ NUL\0"s;
    third.bVerticalPos = TRUE;
    // Spelled out by hand and not built with the writer, so a change of format that reading and
    // writing share still fails here.
    const std::string expected = std::string(kStoreHeader)
        + "1\tLine\\nCR\\r\t100\t101\t102\t103\t104\t105\t106\t107\t108\t109\t1\t0\t110\t111\t112\t113\t114\t115\t116\t"
          "117\t118\t119\n"
        + "3\tTab\\tand\\\\ NUL\\0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n";

    openAndLoad();
    setAll({third, first});  // out of order: the file must not be
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_EQ(readFile(storePath()), expected);

    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    // Puts the expected text itself in place, so the load is checked against the literal and not
    // against what the save produced.
    writeFile(storePath(), expected);
    openAndLoad();
    EXPECT_EQ(
        listContents(), (std::vector<ProgramEntry>{ProgramEntry::fromRecord(first), ProgramEntry::fromRecord(third)}));

    ASSERT_EQ(DVB_DelDBProgData(1), DVB_OK);
    ASSERT_EQ(DVB_DelDBProgData(3), DVB_OK);
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    // Saving an empty list leaves the header. A file of 0 bytes would be refused by the next load
    // as malformed.
    EXPECT_EQ(readFile(storePath()), kStoreHeader);
}

}  // namespace
