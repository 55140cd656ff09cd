// Stores larger than the library's read and write buffers: lines and names
// that cross a buffer's end, names longer than a whole buffer, and faults far
// into the file. The text a save writes is held against a plain line-by-line
// formatting of the same records.

#include "BoardTest.h"

#include "boardlib/ProgramList.h"
#include "boardlib/StoreWriter.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// The store line of a record, one byte and one field at a time.
std::string plainLine(const TunProgDataTag& r)
{
    std::string line = std::to_string(r.nChannel) + "\t";
    for (const char c : r.strName.view()) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\0':
            line += "\\0";
            break;
        default:
            line += c;
            break;
        }
    }
    const std::uint64_t numbers[] = {r.dwFrequency, r.dwStandard, r.dwExtraInfo, r.wProgNr, r.wTSID, r.wNWID,
        r.wServiceID, r.byModulation, r.byFEC, r.dwSymbolrate, r.b22kHz != 0 ? 1u : 0u, r.bVerticalPos != 0 ? 1u : 0u,
        r.byProgType, r.wVideoPID, r.wAudioPID, r.wPMTPID, r.wTxtPID, r.wSubtitlingPID, r.wDataPID, r.byIPFilter,
        r.dwReserved1, r.dwReserved2};
    for (const std::uint64_t n : numbers)
        line += "\t" + std::to_string(n);
    return line + "\n";
}

// Every power of ten and the number before it, within 32 bits.
constexpr std::array<DWORD, 20> kBoundaries = {0, 1, 9, 10, 99, 100, 999, 1'000, 9'999, 10'000, 99'999, 100'000,
    999'999, 1'000'000, 9'999'999, 10'000'000, 99'999'999, 999'999'999, 1'000'000'000, 4'294'967'295};

class StoreStreamingTest : public BoardTest {
protected:
    static TunProgDataTag recordFor(int channel)
    {
        TunProgDataTag r = makeRecord(channel, "");
        const auto pick = [channel](int shift) {
            return kBoundaries[static_cast<std::size_t>(channel + shift) % kBoundaries.size()];
        };
        r.dwFrequency = pick(0);
        r.dwReserved1 = pick(7);
        r.dwReserved2 = pick(13);
        r.wVideoPID = static_cast<WORD>(pick(3) % 65'536);
        r.byFEC = static_cast<BYTE>(pick(5) % 256);
        // Names of 0 to 200 bytes, escapes and UTF-8 among them.
        std::string name;
        for (int i = 0; i < channel % 67; ++i)
            name += i % 29 == 3 ? "\t\\" : "Zü";
        r.strName = name;
        return r;
    }

    // Channels 1 to count (about 5 MB at 40,000), saved; returns the text
    // that a plain formatting of the records gives.
    static std::string saveLargeList(int count)
    {
        openAndLoad();
        std::string expected(kStoreHeader);
        for (int channel = 1; channel <= count; ++channel) {
            TunProgDataTag record = recordFor(channel);
            EXPECT_EQ(DVB_SetDBProgData(kTunProgDataSize, record), DVB_OK);
            expected += plainLine(record);
        }
        EXPECT_EQ(DVB_SaveDBProgData(), DVB_OK);
        return expected;
    }
};

TEST_F(StoreStreamingTest, LargeStoreIsWrittenAsDocumentedAndReadBack)
{
    const std::string expected = saveLargeList(40'000);
    ASSERT_GT(expected.size(), 4 * StoreWriter::kChunkSize);
    ASSERT_TRUE(readFile(storePath()) == expected);  // not EXPECT_EQ: no 5 MB failure message

    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    openAndLoad();
    int count = 0;
    int highest = 0;
    ASSERT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 40'000);
    for (const int channel : {1, 2, 3'000, 3'001, 39'999, 40'000}) {
        int size = kTunProgDataSize;
        TunProgDataTag record;
        ASSERT_EQ(DVB_GetDBProgData(channel, size, &record), DVB_OK);
        EXPECT_EQ(ProgramEntry::fromRecord(record), ProgramEntry::fromRecord(recordFor(channel))) << channel;
    }

    // A save of the loaded store rewrites it byte for byte.
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_TRUE(readFile(storePath()) == expected);
}

TEST_F(StoreStreamingTest, NameLongerThanEveryBufferSurvives)
{
    std::string name;
    for (int i = 0; i < 3'000; ++i) {
        for (int c = 0; c < 256; ++c)
            name += static_cast<char>(c);  // 768,000 bytes, 15,000 of them escaped
    }
    TunProgDataTag record = makeRecord(7, name);
    openAndLoad();
    setAll({makeRecord(3, "before"), record, makeRecord(9, "after")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_TRUE(readFile(storePath())
        == std::string(kStoreHeader) + plainLine(makeRecord(3, "before")) + plainLine(record)
            + plainLine(makeRecord(9, "after")));

    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    openAndLoad();
    int size = kTunProgDataSize;
    TunProgDataTag got;
    ASSERT_EQ(DVB_GetDBProgData(7, size, &got), DVB_OK);
    EXPECT_TRUE(got.strName.view() == name);
    EXPECT_EQ(listContents().size(), 3u);
}

TEST_F(StoreStreamingTest, WriterPiecesFitItsBufferAndMakeTheWholeText)
{
    ProgramList list;
    std::string expected(kStoreHeader);
    for (int channel = 1; channel <= 20'000; ++channel) {
        TunProgDataTag record = recordFor(channel);
        if (channel == 10'000)
            record.strName = std::string(3 * StoreWriter::kChunkSize, '\\');  // 6 buffers once escaped
        list.append(channel, ProgramFields::fromRecord(record), record.strName.view());
        expected += plainLine(record);
    }
    StoreWriter writer(list);
    std::string text;
    for (std::string_view piece = writer.next(); !piece.empty(); piece = writer.next()) {
        ASSERT_LE(piece.size(), StoreWriter::kChunkSize);
        text += piece;
    }
    EXPECT_TRUE(text == expected);
    EXPECT_TRUE(writer.next().empty());
}

struct FarFaultRow {
    const char* description;
    std::string tail;  // after 40,000 good lines
};

TEST_F(StoreStreamingTest, FaultFarIntoTheStoreIsRefusedAndTheListKept)
{
    const std::string good = saveLargeList(40'000);
    const std::string lastLine = plainLine(recordFor(40'000));
    const FarFaultRow rows[] = {
        {"last line without newline", lastLine.substr(0, lastLine.size() - 1)},
        {"last line with 23 fields", lastLine.substr(0, lastLine.rfind('\t')) + "\n"},
        {"a channel again, far from the first", plainLine(recordFor(2))},
        {"a bad escape in the last name", "40001\tx\\q" + lastLine.substr(lastLine.find('\t', 6))},
    };
    ASSERT_EQ(DVB_ClearDBProgData(), DVB_OK);
    setAll({makeRecord(5, "kept")});
    for (const FarFaultRow& row : rows) {
        SCOPED_TRACE(row.description);
        writeFile(storePath(), good.substr(0, good.size() - lastLine.size()) + row.tail);

        EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
        EXPECT_EQ(listContents(), std::vector<ProgramEntry>{ProgramEntry::fromRecord(makeRecord(5, "kept"))});
    }
}

}  // namespace
