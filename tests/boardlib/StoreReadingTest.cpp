// Loading is strict: a store that is not exactly right is refused whole, and
// the list in memory stays as it was.

#include "BoardTest.h"

#include <array>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// clang-format off
enum Field {
    // Enumerators are indexes into Fields and follow the column order of the store, from Channel
    // at 0 to Reserved2 at 23, which makes FieldCount 24. A column moved here without moving its
    // value in goodFields() would make rows change the wrong field.
    Channel, Name, Frequency, Standard, ExtraInfo, ProgNr, Tsid, Nwid, ServiceId, Modulation, Fec,
    Symbolrate, Tone22kHz, VerticalPos, ProgType, VideoPid, AudioPid, PmtPid, TxtPid, SubtitlingPid,
    DataPid, IpFilter, Reserved1, Reserved2, FieldCount
};
// clang-format on

using Fields = std::array<std::string, FieldCount>;

// A valid line for channel 4; rows change one thing in it.
Fields goodFields()
{
    // One value per enumerator, in the same order. The two flags are 1 and 0, the other numbers
    // fit the narrowest width, and so a row fails for the one thing it changes.
    return {"4", "Four", "11953000", "1", "2", "3", "4", "5", "6", "7", "8", "27500", "1", "0", "9", "10", "11", "12",
        "13", "14", "15", "16", "17", "18"};
}

// Puts tabs between the fields and no newline at the end; callers add it, which lets rows spoil
// the line end.
std::string join(const Fields& fields)
{
    std::string line = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        line += "\t" + fields[i];
    return line;
}

// A store of a valid entry for channel 1, then line, then "\n".
std::string storeWithLine(const std::string& line)
{
    // The entry before the tested line has channel 1, so the usual channel 4 does not clash with
    // it, while a row that sets "1" or "001" makes a duplicate.
    Fields first = goodFields();
    first[Channel] = "1";
    return std::string(kStoreHeader) + join(first) + "\n" + line + "\n";
}

// The value goes in raw, without escaping. A tab in it therefore splits the field: "Four\t" as the
// name gives a line of 25 fields.
std::string storeWithField(Field field, std::string value)
{
    Fields fields = goodFields();
    fields[field] = std::move(value);
    return storeWithLine(join(fields));
}

// Cuts the last byte of the header, its newline, so rows can put something else in its place.
std::string headerWithoutNewline()
{
    return std::string(kStoreHeader.substr(0, kStoreHeader.size() - 1));
}

struct MalformedRow {
    // Shown by SCOPED_TRACE when the row fails.
    const char* description;
    std::string text;
};

// Rows hold the whole text of a store, because some faults lie in the header and others in a line.
// Number rows mostly sit one past a limit, such as 256 for 8 bits, 65536 for 16 and 4294967296 for
// 32. The 20-digit Reserved2 is also beyond 64 bits, so a reader that lets its sum wrap round
// could take it for a small number.
std::vector<MalformedRow> malformedRows()
{
    const std::string good = join(goodFields());
    // Cutting at the last tab drops Reserved2 and its separator, which leaves 23 fields.
    std::string withoutLast = good.substr(0, good.rfind('\t'));
    return {
        // The header.
        {"0 bytes: a truncated store, since a save writes the header", ""},
        {"misspelled header", "Channel\tNAME" + std::string(kStoreHeader.substr(12)) + good + "\n"},
        {"header missing its last field", headerWithoutNewline().substr(0, kStoreHeader.rfind('\t')) + "\n"},
        {"header with an extra field", headerWithoutNewline() + "\tExtra\n"},
        {"header with a byte order mark", "\xEF\xBB\xBF" + std::string(kStoreHeader)},
        {"header ending in CRLF", headerWithoutNewline() + "\r\n"},
        {"header without its newline", headerWithoutNewline()},
        {"no header", good + "\n"},
        // The shape of a line.
        {"23 fields", storeWithLine(withoutLast)},
        {"25 fields", storeWithLine(good + "\t0")},
        {"blank line", storeWithLine("")},
        {"last line without newline", storeWithLine(good).substr(0, storeWithLine(good).size() - 1)},
        {"CRLF line end", storeWithLine(good + "\r")},
        {"double tab", storeWithField(Name, "Four\t")},
        // The channel.
        {"channel 0", storeWithField(Channel, "0")},
        {"channel -1", storeWithField(Channel, "-1")},
        {"channel +4", storeWithField(Channel, "+4")},
        {"channel beyond int", storeWithField(Channel, "2147483648")},
        {"channel empty", storeWithField(Channel, "")},
        {"channel with leading blank", storeWithField(Channel, " 4")},
        {"channel with trailing blank", storeWithField(Channel, "4 ")},
        {"channel in hex", storeWithField(Channel, "0x4")},
        {"channel with a fraction", storeWithField(Channel, "4.0")},
        {"channel twice", storeWithField(Channel, "1")},
        {"channel twice, once with leading zeros", storeWithField(Channel, "001")},
        // Unsigned fields and their widths.
        {"frequency beyond 32 bits", storeWithField(Frequency, "4294967296")},
        {"frequency negative", storeWithField(Frequency, "-1")},
        {"frequency with plus sign", storeWithField(Frequency, "+1")},
        {"frequency empty", storeWithField(Frequency, "")},
        {"frequency with a tab-like blank", storeWithField(Frequency, "1\v")},
        {"ProgNr beyond 16 bits", storeWithField(ProgNr, "65536")},
        {"ServiceID beyond 16 bits", storeWithField(ServiceId, "100000")},
        {"VideoPID beyond 16 bits", storeWithField(VideoPid, "65536")},
        {"DataPID negative", storeWithField(DataPid, "-0")},
        {"Modulation beyond 8 bits", storeWithField(Modulation, "256")},
        {"IPFilter beyond 8 bits", storeWithField(IpFilter, "1000")},
        {"Reserved2 beyond 32 bits", storeWithField(Reserved2, "99999999999999999999")},
        {"Reserved2 empty", storeWithField(Reserved2, "")},
        // Flags.
        {"22kHz 2", storeWithField(Tone22kHz, "2")},
        {"22kHz 00", storeWithField(Tone22kHz, "00")},
        {"22kHz empty", storeWithField(Tone22kHz, "")},
        {"VerticalPos true", storeWithField(VerticalPos, "true")},
        // Names.
        {"unknown escape", storeWithField(Name, "a\\x41")},
        {"upper-case escape", storeWithField(Name, "a\\T")},
        {"lone trailing backslash", storeWithField(Name, "Four\\")},
        // A raw byte before a letter that would make an escape of it.
        {"raw carriage return", storeWithField(Name, "Fo\rtur")},
        {"raw NUL", storeWithField(Name, "Fo\0nur"s)},
    };
}

class StoreReadingTest : public BoardTest {
protected:
    // The same two records that loadKnownList() saves, in channel order, so comparing with
    // listContents() checks names and fields, not just the number of entries.
    static std::vector<ProgramEntry> knownList()
    {
        return {ProgramEntry::fromRecord(makeRecord(2, "Two")), ProgramEntry::fromRecord(makeRecord(8, "Eight"))};
    }

    // Leaves the board loaded with knownList(), saved to the store.
    static void loadKnownList(const std::string& store)
    {
        ::unlink(store.c_str());  // what the previous row left
        // With the store gone, opening starts from an empty list. The board has to be closed
        // before this helper is called, which is why the looping tests close it at the end of each
        // row.
        openAndLoad();
        setAll({makeRecord(2, "Two"), makeRecord(8, "Eight")});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        // Loads again after the save, so the list compared next has been read back from the file.
        ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
        ASSERT_EQ(listContents(), knownList());
    }
};

TEST_F(StoreReadingTest, MalformedStoreIsRefusedAndTheListKept)
{
    for (const MalformedRow& row : malformedRows()) {
        SCOPED_TRACE(row.description);
        loadKnownList(storePath());
        // Replaces the file while the board is open with a good list in memory, so the load that
        // follows has something to lose.
        writeFile(storePath(), row.text);

        EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
        EXPECT_EQ(listContents(), knownList());

        // A board that has never loaded stays unloaded.
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        // A fresh open drops the list, so this second half covers a failed load with no earlier
        // list to fall back on.
        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
        // Refused as not loaded, rather than answered with a count of 0, which would look like a
        // valid empty store.
        EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_ERR_NOT_LOADED);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }
}

TEST_F(StoreReadingTest, StoreThatCannotBeReadIsRefusedAndTheListKept)
{
    loadKnownList(storePath());
    ASSERT_EQ(::unlink(storePath().c_str()), 0);
    ASSERT_EQ(::mkdir(storePath().c_str(), 0700), 0);  // root reads any file, but no folder reads as a file

    // A folder in the store's place has its own code, apart from the one for a file with bad
    // contents.
    EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_UNREADABLE);
    EXPECT_EQ(listContents(), knownList());
}

struct AcceptedRow {
    const char* description;
    std::string text;
    // Ascending by channel, whatever order the file has.
    std::vector<int> channels;  // of the entries loaded, in order
};

TEST_F(StoreReadingTest, ValidStoresLoad)
{
    const std::string four = join(goodFields());
    // In the second row the byte just after the header is the first entry's channel, so replacing
    // it turns 1 into 7 and puts 7 before 4 in the file. In the third, substr(1) drops the "4" and
    // "0009" takes its place.
    const AcceptedRow rows[] = {
        {"header only", std::string(kStoreHeader), {}},
        {"entries out of channel order", storeWithLine(four).replace(kStoreHeader.size(), 1, "7"), {4, 7}},
        {"channel with leading zeros", storeWithLine("0009" + four.substr(1)), {1, 9}},
    };
    for (const AcceptedRow& row : rows) {
        SCOPED_TRACE(row.description);
        // Starts from channels 2 and 8, which no row expects, so a load that reported success but
        // kept the old list would be caught.
        loadKnownList(storePath());
        writeFile(storePath(), row.text);

        ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);

        std::vector<int> channels;
        for (const ProgramEntry& entry : listContents())
            channels.push_back(entry.channel);
        EXPECT_EQ(channels, row.channels);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }
}

TEST_F(StoreReadingTest, LeadingZerosReadAsTheirValue)
{
    // Both values have more digits than their type needs, yet fit it: ten digits for 255 in 8
    // bits. The limit is on the value, not on the length of the text.
    Fields fields = goodFields();
    fields[Frequency] = "00011953000";
    fields[Modulation] = "0000000255";
    writeFile(storePath(), std::string(kStoreHeader) + join(fields) + "\n");
    openAndLoad();

    const std::vector<ProgramEntry> list = listContents();
    // An ASSERT, since the lines below index the first entry and must not run on an empty list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].fields.frequency, 11'953'000u);
    EXPECT_EQ(list[0].fields.modulation, 255);
}

}  // namespace
