// The extension calls: walking the list in order, emptying it, loading
// other files, many records at once, and where a load failed.

#include "BoardTest.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Drives the extension calls on a board whose store is a file in the test's own folder. Most tests
// open and load, put known entries in the list with setAll, make one call, and then look at the
// list and at the store file separately, because a change to the list reaches the file only
// through DVB_SaveDBProgData. Refused calls are followed by a check that the list or the output
// variables kept their earlier values. RenumberTest, further down, does the same for moving
// entries between channel numbers and compares the whole list as one line of text.
class BoardExtensionTest : public BoardTest {};

// The records are set out of order and with gaps, so the expected 2, 7, 40 can only come from a
// walk by channel number, not by order of insertion or by counting upwards.
TEST_F(BoardExtensionTest, NextWalksTheListInChannelOrderAcrossGaps)
{
    openAndLoad();
    setAll({makeRecord(7, "seven"), makeRecord(2, "two"), makeRecord(40, "forty")});

    // The channel just returned becomes the next starting point: 0 gives 2, 2 gives 7, 7 gives 40,
    // and 40 has no successor, so the error code ends the loop. Starting at 0 works because valid
    // channels begin at 1.
    std::vector<int> walked;
    TunProgDataTag record;
    int size = kTunProgDataSize;
    for (int after = 0; DVB_GetNextDBProgData(after, size, &record) == DVB_OK; after = record.nChannel)
        walked.push_back(record.nChannel);
    EXPECT_EQ(walked, (std::vector<int>{2, 7, 40}));
    // The call that ended the walk failed without writing, so the record still holds the last
    // entry found.
    EXPECT_EQ(CString(record.strName), CString("forty"));
}

// Goes through the refusals one at a time with the same record, whose channel is preset to 99. No
// call here succeeds, so a single check at the end covers them all.
TEST_F(BoardExtensionTest, NextChecksLikeGet)
{
    TunProgDataTag record;
    record.nChannel = 99;
    int size = kTunProgDataSize;
    EXPECT_EQ(DVB_GetNextDBProgData(0, size, &record), DVB_ERR_NOT_OPEN);
    openAndLoad();
    EXPECT_EQ(DVB_GetNextDBProgData(0, size, &record), DVB_ERR_NO_SUCH_CHANNEL);  // empty list
    setAll({makeRecord(3, "three")});
    int small = 67;
    EXPECT_EQ(DVB_GetNextDBProgData(0, small, &record), DVB_ERR_BAD_SIZE);
    EXPECT_EQ(DVB_GetNextDBProgData(0, size, nullptr), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_GetNextDBProgData(-1, size, &record), DVB_ERR_BAD_CHANNEL);
    // Channel 3 is the only entry. Nothing follows it, which gives the same code as walking an
    // empty list.
    EXPECT_EQ(DVB_GetNextDBProgData(3, size, &record), DVB_ERR_NO_SUCH_CHANNEL);
    EXPECT_EQ(record.nChannel, 99);  // untouched by every failure
}

// The store is saved with two entries first, so that a clear which also touched the file would
// change its bytes.
TEST_F(BoardExtensionTest, ClearEmptiesTheListButNotTheStoreUntilSaved)
{
    openAndLoad();
    setAll({makeRecord(1, "one"), makeRecord(2, "two")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    const std::string saved = readFile(storePath());

    ASSERT_EQ(DVB_ClearDBProgData(), DVB_OK);
    // Both start at -1, so the zeros expected below must have been written by the call.
    int count = -1;
    int highest = -1;
    ASSERT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(readFile(storePath()), saved);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    EXPECT_EQ(DVB_ClearDBProgData(), DVB_ERR_NOT_OPEN);
}

// Makes the copy and the store differ before loading: the copy lists channels 1 and 2, while the
// store is saved again with channel 2 alone. A count of 2 therefore proves that the copy was read.
TEST_F(BoardExtensionTest, LoadFromReadsAnotherStoreFileAndSavesItOverTheStore)
{
    openAndLoad();
    setAll({makeRecord(1, "one"), makeRecord(2, "two")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    const std::string copy = folder() + "/copy.tsv";
    writeFile(copy, readFile(storePath()));
    ASSERT_EQ(DVB_DelDBProgData(1), DVB_OK);
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    const std::string saved = readFile(storePath());

    ASSERT_EQ(DVB_LoadDBProgDataFrom(copy.c_str()), DVB_OK);
    int count = 0;
    ASSERT_EQ(DVB_GetDBProgCount(&count, nullptr), DVB_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(readFile(storePath()), saved);  // untouched until a save
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    // The copy was itself written by a save of the same two entries, so saving them again must
    // give identical bytes.
    EXPECT_EQ(readFile(storePath()), readFile(copy));
}

// The calls are ordered by board state: closed, open but not loaded, then loaded with one entry.
// The failures must leave the second state unloaded and the third with its entry.
TEST_F(BoardExtensionTest, LoadFromRefusesWhatLoadRefusesAndAMissingFileKeepingTheList)
{
    const std::string bad = folder() + "/bad.tsv";
    // The header is valid, but the line below it has two fields only, so the file is refused for
    // its content rather than for being absent.
    writeFile(bad, std::string(kStoreHeader) + "1\tname\n");
    EXPECT_EQ(DVB_LoadDBProgDataFrom(bad.c_str()), DVB_ERR_NOT_OPEN);
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    EXPECT_EQ(DVB_LoadDBProgDataFrom(nullptr), DVB_ERR_BAD_ARGUMENT);
    // A missing file is an error here, whereas DVB_LoadDBProgData a few lines below succeeds
    // although this test has saved no store.
    EXPECT_EQ(DVB_LoadDBProgDataFrom((folder() + "/none.tsv").c_str()), DVB_ERR_STORE_UNREADABLE);
    EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_ERR_NOT_LOADED);  // still unloaded
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    setAll({makeRecord(4, "four")});
    EXPECT_EQ(DVB_LoadDBProgDataFrom(bad.c_str()), DVB_ERR_STORE_MALFORMED);
    EXPECT_EQ(listContents().size(), 1u);
}

// After the second save the store and the list hold channels 1 and 2, and the backup holds channel
// 1. Finding one entry after the load shows that the backup replaced the list instead of being
// merged into it.
TEST_F(BoardExtensionTest, LoadBackupReadsAnOldListWithoutSavingIt)
{
    openAndLoad();
    setAll({makeRecord(1, "one")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);  // no store before: no backup
    setAll({makeRecord(2, "two")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);  // backup 1 holds channel 1 alone
    const std::string saved = readFile(storePath());

    int number = 0;
    // Starting after 0 asks for the first backup. Its number is taken from the answer, not
    // assumed, and number + 1 then serves as one that does not exist.
    ASSERT_EQ(DVB_GetNextDBBackup(0, &number, nullptr, nullptr), DVB_OK);
    ASSERT_EQ(DVB_LoadDBBackup(number), DVB_OK);
    EXPECT_EQ(listContents().size(), 1u);
    EXPECT_EQ(readFile(storePath()), saved);
    EXPECT_EQ(DVB_LoadDBBackup(number + 1), DVB_ERR_NO_SUCH_BACKUP);
    EXPECT_EQ(listContents().size(), 1u);  // kept after the failure
}

// Reduces entries to their channel numbers in the order given, so one comparison checks both
// membership and order.
std::vector<int> channelsOf(const std::vector<ProgramEntry>& entries)
{
    std::vector<int> channels;
    channels.reserve(entries.size());
    for (const ProgramEntry& entry : entries)
        channels.push_back(entry.channel);
    return channels;
}

// Channel 5 is in the list throughout the refusals. Several refused arrays begin with a record
// that would be acceptable alone, so a call that added records before checking them all would
// leave an extra channel behind.
TEST_F(BoardExtensionTest, SetListAddsEveryRecordOrNone)
{
    // Out of channel order on purpose: 9, 4 and 6 must end up around the existing 5 as 4, 5, 6, 9.
    const std::vector<TunProgDataTag> records = {makeRecord(9, "nine"), makeRecord(4, "four"), makeRecord(6, "six")};
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), 3), DVB_ERR_NOT_OPEN);
    openAndLoad();
    setAll({makeRecord(5, "five")});

    // Each refusal in the header's order of checks; the list stays as it was.
    const std::vector<TunProgDataTag> clash = {makeRecord(7, "seven"), makeRecord(5, "again")};
    // Neither record conflicts with the list, only with the other one in the same array.
    const std::vector<TunProgDataTag> twice = {makeRecord(8, "eight"), makeRecord(8, "eight too")};
    // Holds two faults, channel 0 and the used channel 5. The expected DVB_ERR_BAD_CHANNEL shows
    // that the channel numbers are checked before the list is consulted.
    const std::vector<TunProgDataTag> zero = {makeRecord(3, "three"), makeRecord(0, "zero"), makeRecord(5, "x")};
    EXPECT_EQ(DVB_SetDBProgDataList(67, records.data(), 3), DVB_ERR_BAD_SIZE);
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, nullptr, 1), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), -1), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, zero.data(), 3), DVB_ERR_BAD_CHANNEL);
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, clash.data(), 2), DVB_ERR_CHANNEL_IN_USE);
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, twice.data(), 2), DVB_ERR_CHANNEL_IN_USE);
    EXPECT_EQ(channelsOf(listContents()), (std::vector<int>{5}));

    // A null array is accepted when the count is 0, unlike the null array with count 1 above.
    EXPECT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, nullptr, 0), DVB_OK);
    ASSERT_EQ(DVB_SetDBProgDataList(kTunProgDataSize, records.data(), 3), DVB_OK);
    const std::vector<ProgramEntry> listed = listContents();
    ASSERT_EQ(channelsOf(listed), (std::vector<int>{4, 5, 6, 9}));
    // Sorting moved the records: listed[0] is channel 4, which was records[1], and listed[3] is
    // channel 9, which was records[0].
    EXPECT_EQ(listed[0], ProgramEntry::fromRecord(records[1]));  // every field, the name included
    EXPECT_EQ(listed[3], ProgramEntry::fromRecord(records[0]));
}

// Covers both sources of the replaced count. The store keeps three entries until the save near the
// end, while the list goes from not loaded to two entries and then to one, so 3 and 2 tell which
// source was counted.
TEST_F(BoardExtensionTest, ReplaceNeedsNoLoadAndLeavesTheStoreUntilSaved)
{
    openAndLoad();
    setAll({makeRecord(1, "one"), makeRecord(2, "two"), makeRecord(3, "three")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    const std::string saved = readFile(storePath());

    const std::vector<TunProgDataTag> records = {makeRecord(20, "twenty"), makeRecord(10, "ten")};
    // A value no count can have; it must survive both refused calls.
    int replaced = -5;
    EXPECT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), 2, &replaced), DVB_ERR_NOT_OPEN);
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    const std::vector<TunProgDataTag> twice = {makeRecord(10, "ten"), makeRecord(10, "ten")};
    EXPECT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, twice.data(), 2, &replaced), DVB_ERR_CHANNEL_IN_USE);
    EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_ERR_NOT_LOADED);  // a failure loads nothing
    EXPECT_EQ(replaced, -5);

    // Not loaded: the store's entries are counted, not read.
    ASSERT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), 2, &replaced), DVB_OK);
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(channelsOf(listContents()), (std::vector<int>{10, 20}));
    EXPECT_EQ(readFile(storePath()), saved);
    // Loaded: the list's entries.
    ASSERT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), 1, &replaced), DVB_OK);
    // The list held channels 10 and 20, so 2 is expected although the store still has three
    // entries.
    EXPECT_EQ(replaced, 2);
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    // Loading again reads the file just saved, so channel 20 alone must have replaced the three
    // old entries there too.
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    EXPECT_EQ(channelsOf(listContents()), (std::vector<int>{20}));
}

// Shows the way out of a store that cannot be loaded: replace needs only an open board, and the
// save that follows writes a file that loads again.
TEST_F(BoardExtensionTest, ReplaceOverAStoreTheBoardRefuses)
{
    writeFile(storePath(), "not a store\n");
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    // The failed load leaves the board open but not loaded, so the replace below takes its count
    // from the file's lines.
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
    const std::vector<TunProgDataTag> records = {makeRecord(1, "one")};
    int replaced = -5;
    ASSERT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, records.data(), 1, &replaced), DVB_OK);
    EXPECT_EQ(replaced, 0);  // one line: a header row, were it one
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    EXPECT_EQ(channelsOf(listContents()), (std::vector<int>{1}));
}

// Each text gets a freshly opened board, since after a replace the list would be loaded and would
// be counted instead of the file.
TEST_F(BoardExtensionTest, ReplaceOnABoardNotLoadedCountsTheStoresLinesUnread)
{
    // Lines that need not be entries: they are only counted, the header
    // row taken off.
    const std::string lines = std::string(kStoreHeader) + "1\tone\n2\ttwo\n";
    // Without a line break at its end this text adds nothing to the count.
    const std::string unfinished = "3\tno line break at the end";
    std::string withBlankLines = lines + "\n\n";
    withBlankLines += unfinished;
    for (const std::string& text : {lines, lines + unfinished, withBlankLines, std::string("x")}) {
        SCOPED_TRACE(text);
        writeFile(storePath(), text);
        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        const TunProgDataTag record = makeRecord(1, "new");
        int replaced = -5;

        ASSERT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, &record, 1, &replaced), DVB_OK);

        // Line breaks less one for the header, never below 0. The three-line text gives 2, with or
        // without the unfinished line; the blank lines raise five breaks to 4; "x" has no break
        // and gives 0, not -1.
        EXPECT_EQ(replaced, std::max(0, static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1));
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }
}

// A store line with every field valid, for the table below to spoil.
std::string goodLine(int channel)
{
    // Makes 24 fields and a closing line break. Some cases cut at fixed offsets and rely on a
    // one-digit channel: substr(1) drops the channel, and substr(6) drops "1", the tab and "Name".
    return std::to_string(channel)
        + "\tName\t11494000\t6\t0\t1\t2\t3\t1\t9\t3\t22000000\t0\t1\t1\t100\t101\t0\t0\t0\t0\t0\t0\t0\n";
}

// For each spoiled file the load must fail and DVB_GetStoreError must then give the line and the
// reason. The board is opened and closed once per case, so no list or error carries over.
TEST_F(BoardExtensionTest, StoreErrorNamesTheFirstBadLineAndWhy)
{
    const std::string header(kStoreHeader);
    const std::string good = goodLine(1) + goodLine(2);
    struct Case {
        std::string text;
        int line;
        std::string_view reason;
    };
    const std::vector<Case> cases = {
        {"Channel\tName\n", 1, "not the store's header row"},
        {header + good + "3\tx\t1\n", 4, "3 fields separated by tabs, a store line has 24"},
        {header + good + "3\tx\t11494000x" + goodLine(3).substr(goodLine(3).find("\t6\t")), 4,
            "field Frequency: '11494000x' is not a number from 0 to 4294967295"},
        {header + goodLine(1).replace(goodLine(1).find("\t0\t1\t1\t100"), 4, "\t2\t1"), 2,
            "field 22kHz: '2' is not 0 or 1"},
        {header + "0" + goodLine(1).substr(1), 2, "field Channel: channel numbers start at 1"},
        {header + good + goodLine(1), 4, "channel 1 is given twice"},
        {header + "1\tbad\\q" + goodLine(1).substr(6), 2, "field Name: "},
        {header + good + goodLine(3).substr(0, 20), 4, "the last line does not end in a line break"},
        {"", 0, "an empty file"},
    };
    for (const Case& c : cases) {
        writeFile(storePath(), c.text);
        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED) << c.text;
        int line = -1;
        std::array<char, 128> reason{};
        ASSERT_EQ(DVB_GetStoreError(&line, reason.data(), static_cast<int>(reason.size())), DVB_OK);
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_TRUE(std::string_view(reason.data()).starts_with(c.reason)) << reason.data();
        // Cut to fit, always ended.
        std::array<char, 6> small{};
        // The buffer has six characters but the call is told 5. Four characters of the reason and
        // the terminator must fit, and the sixth must stay '#', which proves that nothing is
        // written past the given size.
        small.fill('#');
        ASSERT_EQ(DVB_GetStoreError(nullptr, small.data(), 5), DVB_OK);
        EXPECT_EQ(std::string_view(small.data()), std::string_view(reason.data()).substr(0, 4));
        EXPECT_EQ(small[5], '#');
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }

    // A good load clears it; a closed board has none.
    writeFile(storePath(), header + good);
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    int line = -1;
    std::array<char, 16> reason{};
    // Preset to something other than the terminator, so an empty reason must come from the call.
    reason[0] = '#';
    ASSERT_EQ(DVB_GetStoreError(&line, reason.data(), 16), DVB_OK);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(reason[0], '\0');
    // A null buffer is refused when its size is not 0, and so is a negative size.
    EXPECT_EQ(DVB_GetStoreError(&line, nullptr, 1), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_GetStoreError(&line, reason.data(), -1), DVB_ERR_BAD_ARGUMENT);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    EXPECT_EQ(DVB_GetStoreError(&line, reason.data(), 16), DVB_ERR_NOT_OPEN);
}

// Follows the usual two steps: ask for the length with no buffer, then fetch the path into one
// that is large enough.
TEST_F(BoardExtensionTest, StorePathGivesTheResolvedPathWhenItFits)
{
    int length = -1;
    EXPECT_EQ(DVB_GetStorePath(nullptr, 0, &length), DVB_ERR_NOT_OPEN);
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    ASSERT_EQ(DVB_GetStorePath(nullptr, 0, &length), DVB_OK);
    // The length leaves out the terminator, so a caller has to provide length + 1 characters.
    EXPECT_EQ(length, static_cast<int>(storePath().size()));
    std::string path(storePath().size() + 1, '#');
    // A buffer of exactly length characters is one short. The call refuses it and writes nothing,
    // rather than cutting the path as DVB_GetStoreError cuts its reason.
    EXPECT_EQ(DVB_GetStorePath(path.data(), length, nullptr), DVB_ERR_BAD_SIZE);
    EXPECT_EQ(path[0], '#');
    ASSERT_EQ(DVB_GetStorePath(path.data(), length + 1, nullptr), DVB_OK);
    EXPECT_EQ(std::string(path.c_str()), storePath());
}

}  // namespace

namespace {

// Turns the list into one string such as "1 two, 2 one", so a wrong number, name, order or number
// of entries shows in a single comparison.
class RenumberTest : public BoardTest {
protected:
    // "channel name" for each entry, in channel order.
    static std::string layout()
    {
        std::string text;
        for (const ProgramEntry& entry : listContents())
            text += (text.empty() ? "" : ", ") + std::to_string(entry.channel) + " " + entry.name;
        return text;
    }
};

// Entries trade places and move onto numbers given up in the same call, which works only if
// conflicts are judged by the final numbering and not after each single move.
TEST_F(RenumberTest, MovesSwapsAndRemovesInOneStepKeepingFieldsAndNames)
{
    openAndLoad();
    // Gets a frequency and a polarity of its own, so the checks on the last entry show that the
    // fields travelled with the name from 3 to 9.
    TunProgDataTag vertical = makeRecord(3, "three");
    vertical.bVerticalPos = TRUE;
    vertical.dwFrequency = 12'345'000;
    setAll({makeRecord(1, "one"), makeRecord(2, "two"), vertical, makeRecord(9, "nine")});
    // 1 and 2 trade numbers, 3 moves onto 9's old number, 9 goes.
    const std::vector<int> from = {2, 1, 3, 9};
    // Read in pairs with the array above, from[i] to to[i]; a new number of 0 removes the entry.
    const std::vector<int> to = {1, 2, 9, 0};
    ASSERT_EQ(DVB_RenumberDBProgData(4, from.data(), to.data()), DVB_OK);
    EXPECT_EQ(layout(), "1 two, 2 one, 9 three");
    const std::vector<ProgramEntry> entries = listContents();
    EXPECT_EQ(entries.back().fields.frequency, 12'345'000u);
    EXPECT_EQ(entries.back().fields.verticalPos, TRUE);
    EXPECT_EQ(DVB_RenumberDBProgData(0, nullptr, nullptr), DVB_OK);  // nothing to do
    EXPECT_EQ(layout(), "1 two, 2 one, 9 three");
    // Numbers far apart take the sort rather than a table over their span.
    const std::vector<int> far = {1, 9};
    // The list is now 1, 2 and 9. Entry 1 moves to 3 and 9 moves to 1000, so the order changes as
    // well: channel 2, which is not named, comes first.
    const std::vector<int> apart = {3, 1000};
    ASSERT_EQ(DVB_RenumberDBProgData(2, far.data(), apart.data()), DVB_OK);
    EXPECT_EQ(layout(), "2 one, 3 two, 1000 three");
}

// The same three entries serve every row, which is valid only because each refusal leaves them as
// they were; the layout is therefore checked after each row.
TEST_F(RenumberTest, RefusesInTheDocumentedOrderAndChangesNothing)
{
    const int one[] = {1};
    EXPECT_EQ(DVB_RenumberDBProgData(1, one, one), DVB_ERR_NOT_OPEN);
    openAndLoad();
    setAll({makeRecord(1, "one"), makeRecord(2, "two"), makeRecord(5, "five")});
    // The two arrays have equal length, since the runner passes the size of the first as the count
    // for both.
    struct Case {
        std::vector<int> from;
        std::vector<int> to;
        DVBErrReturn code;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{1, 2},    {-1, 3},  DVB_ERR_BAD_CHANNEL},      // a new number below 0
        {{0},       {3},      DVB_ERR_BAD_CHANNEL},      // a channel below 1
        {{1, 1},    {3, 4},   DVB_ERR_BAD_ARGUMENT},     // listed twice
        {{1, 4},    {3, 6},   DVB_ERR_NO_SUCH_CHANNEL},  // 4 has no entry
        {{7},       {1},      DVB_ERR_NO_SUCH_CHANNEL},  // past the last entry
        {{1},       {5},      DVB_ERR_CHANNEL_IN_USE},   // onto 5, which stays
        {{1, 2},    {3, 3},   DVB_ERR_CHANNEL_IN_USE},   // both onto 3
        {{1, 2},    {1000, 1000}, DVB_ERR_CHANNEL_IN_USE},  // far apart: sorted, not tabled
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(DVB_RenumberDBProgData(static_cast<int>(c.from.size()), c.from.data(), c.to.data()), c.code)
            << c.from.front() << " -> " << c.to.front();
        EXPECT_EQ(layout(), "1 one, 2 two, 5 five");
    }
    // A negative count and a missing array are refused even though the board is loaded and channel
    // 1 exists.
    EXPECT_EQ(DVB_RenumberDBProgData(-1, one, one), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_RenumberDBProgData(1, nullptr, one), DVB_ERR_BAD_ARGUMENT);
}

}  // namespace
