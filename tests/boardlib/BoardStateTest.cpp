// The order of calls and the checks on their arguments.

#include "BoardTest.h"

#include <climits>
#include <sys/stat.h>

namespace {

// Runs a table of calls, each from one of these three board states, and checks that a refused call
// returns the expected code and leaves the record, the list, the state and the store as they were.
// The order of checks is tested by rows that hold two faults at once and expect the code of the
// first. The remaining tests follow successful calls through set, delete, save, reload and close.
// All of them share the one board behind the DVB_ calls, so a row must close it before the next
// can start.
enum class StartState { Closed, Open, Loaded };

// Each row runs one call in a given state. probe is the record a get writes
// into (prefilled by the runner); set passes a record of its own.
struct CallRow {
    const char* description;
    StartState setup;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever a
    // row needs is written in it or comes through probe.
    DVBErrReturn (*call)(TunProgDataTag& probe);
    DVBErrReturn expected;
};

// Sets the channel and a name only. No row expects its set to succeed, so the other fields do not
// matter.
TunProgDataTag recordFor(int channel)
{
    TunProgDataTag record;
    record.nChannel = channel;
    record.strName = "new";
    return record;
}

// Takes the size by value, so a row can write it as a plain number and the record as nullptr.
DVBErrReturn getWith(int channel, int size, TunProgDataTag* record)
{
    return DVB_GetDBProgData(channel, size, record);
}

// Builds a fresh record for each call, which leaves the runner's probe out of the set rows.
DVBErrReturn setWith(int size, int channel)
{
    TunProgDataTag record = recordFor(channel);
    return DVB_SetDBProgData(size, record);
}

// clang-format off
const CallRow kCallRows[] = {
    // The state decides first.
    {"close while closed", StartState::Closed, [](TunProgDataTag&) { return DVB_CloseBoard(nullptr); }, DVB_ERR_NOT_OPEN},
    {"load while closed", StartState::Closed, [](TunProgDataTag&) { return DVB_LoadDBProgData(); }, DVB_ERR_NOT_OPEN},
    {"save while closed", StartState::Closed, [](TunProgDataTag&) { return DVB_SaveDBProgData(); }, DVB_ERR_NOT_OPEN},
    {"count while closed", StartState::Closed, [](TunProgDataTag&) { return DVB_GetDBProgCount(nullptr, nullptr); }, DVB_ERR_NOT_OPEN},
    {"get while closed", StartState::Closed, [](TunProgDataTag& p) { return getWith(5, kTunProgDataSize, &p); }, DVB_ERR_NOT_OPEN},
    {"set while closed", StartState::Closed, [](TunProgDataTag&) { return setWith(kTunProgDataSize, 6); }, DVB_ERR_NOT_OPEN},
    {"del while closed", StartState::Closed, [](TunProgDataTag&) { return DVB_DelDBProgData(5); }, DVB_ERR_NOT_OPEN},
    {"bad arguments while closed", StartState::Closed, [](TunProgDataTag&) { return getWith(0, 1, nullptr); }, DVB_ERR_NOT_OPEN},
    {"open while open", StartState::Open, [](TunProgDataTag&) { return DVB_OpenBoard(nullptr); }, DVB_ERR_ALREADY_OPEN},
    {"save before load", StartState::Open, [](TunProgDataTag&) { return DVB_SaveDBProgData(); }, DVB_ERR_NOT_LOADED},
    {"count before load", StartState::Open, [](TunProgDataTag&) { return DVB_GetDBProgCount(nullptr, nullptr); }, DVB_ERR_NOT_LOADED},
    {"get before load", StartState::Open, [](TunProgDataTag& p) { return getWith(5, kTunProgDataSize, &p); }, DVB_ERR_NOT_LOADED},
    {"set before load", StartState::Open, [](TunProgDataTag&) { return setWith(kTunProgDataSize, 6); }, DVB_ERR_NOT_LOADED},
    {"del before load", StartState::Open, [](TunProgDataTag&) { return DVB_DelDBProgData(5); }, DVB_ERR_NOT_LOADED},
    {"bad arguments before load", StartState::Open, [](TunProgDataTag&) { return setWith(0, 0); }, DVB_ERR_NOT_LOADED},
    {"open while loaded", StartState::Loaded, [](TunProgDataTag&) { return DVB_OpenBoard(nullptr); }, DVB_ERR_ALREADY_OPEN},
    // Then the size, the pointer, the channel and last the list.
    {"get size 0", StartState::Loaded, [](TunProgDataTag& p) { return getWith(5, 0, &p); }, DVB_ERR_BAD_SIZE},
    {"get size 67", StartState::Loaded, [](TunProgDataTag& p) { return getWith(5, 67, &p); }, DVB_ERR_BAD_SIZE},
    {"get size 69", StartState::Loaded, [](TunProgDataTag& p) { return getWith(5, 69, &p); }, DVB_ERR_BAD_SIZE},
    {"get bad size before null record", StartState::Loaded, [](TunProgDataTag&) { return getWith(0, 4, nullptr); }, DVB_ERR_BAD_SIZE},
    {"get null record", StartState::Loaded, [](TunProgDataTag&) { return getWith(5, kTunProgDataSize, nullptr); }, DVB_ERR_BAD_ARGUMENT},
    {"get null record before bad channel", StartState::Loaded, [](TunProgDataTag&) { return getWith(0, kTunProgDataSize, nullptr); }, DVB_ERR_BAD_ARGUMENT},
    {"get channel 0", StartState::Loaded, [](TunProgDataTag& p) { return getWith(0, kTunProgDataSize, &p); }, DVB_ERR_BAD_CHANNEL},
    {"get channel -1", StartState::Loaded, [](TunProgDataTag& p) { return getWith(-1, kTunProgDataSize, &p); }, DVB_ERR_BAD_CHANNEL},
    {"get missing channel", StartState::Loaded, [](TunProgDataTag& p) { return getWith(6, kTunProgDataSize, &p); }, DVB_ERR_NO_SUCH_CHANNEL},
    {"set size 0", StartState::Loaded, [](TunProgDataTag&) { return setWith(0, 6); }, DVB_ERR_BAD_SIZE},
    {"set bad size before bad channel", StartState::Loaded, [](TunProgDataTag&) { return setWith(72, 0); }, DVB_ERR_BAD_SIZE},
    {"set channel 0", StartState::Loaded, [](TunProgDataTag&) { return setWith(kTunProgDataSize, 0); }, DVB_ERR_BAD_CHANNEL},
    {"set channel INT_MIN", StartState::Loaded, [](TunProgDataTag&) { return setWith(kTunProgDataSize, INT_MIN); }, DVB_ERR_BAD_CHANNEL},
    {"set used channel", StartState::Loaded, [](TunProgDataTag&) { return setWith(kTunProgDataSize, 5); }, DVB_ERR_CHANNEL_IN_USE},
    {"del channel 0", StartState::Loaded, [](TunProgDataTag&) { return DVB_DelDBProgData(0); }, DVB_ERR_BAD_CHANNEL},
    {"del missing channel", StartState::Loaded, [](TunProgDataTag&) { return DVB_DelDBProgData(6); }, DVB_ERR_NO_SUCH_CHANNEL},
};
// clang-format on

class BoardStateTest : public BoardTest {
protected:
    // Climbs from Closed through Open to Loaded and stops at the state asked for, so the board
    // must be closed on entry. Loaded means channel 5 alone, which is why the table uses 5 as the
    // used channel and 6 as the missing one. A failed ASSERT here ends only this helper, not the
    // test that called it.
    void enter(StartState setup)
    {
        if (setup == StartState::Closed)
            return;
        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        if (setup == StartState::Open)
            return;
        ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
        setAll({makeRecord(5, "Five")});
    }
};

// After each call the runner checks in turn the code, the probe record, the store file and the
// board's state.
TEST_F(BoardStateTest, CallsInTheWrongStateOrWithBadArgumentsFailAndChangeNothing)
{
    for (const CallRow& row : kCallRows) {
        SCOPED_TRACE(row.description);
        enter(row.setup);
        // Channel 77 is asked for by no row, so a get that wrote its result or cleared the record
        // would be noticed.
        TunProgDataTag probe = makeRecord(77, "untouched");
        const ProgramEntry before = ProgramEntry::fromRecord(probe);

        EXPECT_EQ(row.call(probe), row.expected);

        EXPECT_EQ(ProgramEntry::fromRecord(probe), before) << "a failed get wrote into the record";
        struct stat info {};
        // No row saves successfully, so the store file must not exist and stat has to fail.
        EXPECT_NE(::stat(storePath().c_str(), &info), 0) << "a failed call wrote the store";
        // The count call is used as a state probe: its error code tells closed from open but not
        // loaded, and it needs no output variables. For Loaded the list itself is compared.
        switch (row.setup) {
        case StartState::Closed:
            EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_ERR_NOT_OPEN);
            break;
        case StartState::Open:
            EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_ERR_NOT_LOADED);
            break;
        case StartState::Loaded:
            EXPECT_EQ(listContents(), std::vector<ProgramEntry>{ProgramEntry::fromRecord(makeRecord(5, "Five"))});
            break;
        }
        // The result is ignored because in the Closed rows there is nothing to close. Without this
        // call the next row's open would fail with DVB_ERR_ALREADY_OPEN.
        DVB_CloseBoard(nullptr);
    }
}

// The second record differs in name and frequency, so even a partial overwrite of the stored entry
// would show in the comparison.
TEST_F(BoardStateTest, SetRefusesAUsedChannelAndKeepsTheEntry)
{
    openAndLoad();
    setAll({makeRecord(5, "first")});
    TunProgDataTag second = makeRecord(5, "second");
    second.dwFrequency = 1;

    EXPECT_EQ(DVB_SetDBProgData(kTunProgDataSize, second), DVB_ERR_CHANNEL_IN_USE);

    EXPECT_EQ(listContents(), std::vector<ProgramEntry>{ProgramEntry::fromRecord(makeRecord(5, "first"))});
}

TEST_F(BoardStateTest, CountFollowsSetAndDel)
{
    openAndLoad();
    int count = -1;
    int highest = -1;
    ASSERT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(highest, 0);

    // The highest channel is set in the middle, so 9 cannot be mistaken for the channel set last.
    setAll({makeRecord(3, "c"), makeRecord(9, "i"), makeRecord(7, "g")});
    ASSERT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(highest, 9);

    ASSERT_EQ(DVB_DelDBProgData(9), DVB_OK);
    // Deleting 9 must bring the highest down to 7. Asking for the two values separately also shows
    // that either pointer may be null.
    ASSERT_EQ(DVB_GetDBProgCount(&count, nullptr), DVB_OK);
    ASSERT_EQ(DVB_GetDBProgCount(nullptr, &highest), DVB_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(highest, 7);
    int size = kTunProgDataSize;
    TunProgDataTag record;
    EXPECT_EQ(DVB_GetDBProgData(9, size, &record), DVB_ERR_NO_SUCH_CHANNEL);
    EXPECT_EQ(DVB_DelDBProgData(9), DVB_ERR_NO_SUCH_CHANNEL);
}

// Compares every field after a set and a get, with two BOOLs stored as values other than 0 and 1.
TEST_F(BoardStateTest, GetFillsEveryFieldAndLeavesSizeAlone)
{
    openAndLoad();
    TunProgDataTag stored = makeRecord(12, "Twelve");
    stored.b22kHz = 7;  // any nonzero BOOL is TRUE and comes back as 1
    stored.bVerticalPos = -1;
    setAll({stored});

    int size = kTunProgDataSize;
    TunProgDataTag got;
    ASSERT_EQ(DVB_GetDBProgData(12, size, &got), DVB_OK);

    EXPECT_EQ(size, kTunProgDataSize);
    // The expected record gets the values that should come back: 7 and -1 both become TRUE.
    stored.b22kHz = TRUE;
    stored.bVerticalPos = TRUE;
    EXPECT_EQ(ProgramEntry::fromRecord(got), ProgramEntry::fromRecord(stored));
    // Looks at the BOOLs in the record itself, without going through fromRecord.
    EXPECT_EQ(got.b22kHz, TRUE);
    EXPECT_EQ(got.bVerticalPos, TRUE);
}

// The window passed is the address of a local int, so the close must succeed with a handle that
// belongs to no window.
TEST_F(BoardStateTest, CloseDiscardsTheUnsavedListAndAcceptsAnyWindow)
{
    openAndLoad();
    setAll({makeRecord(1, "unsaved")});
    int dummy = 0;
    EXPECT_EQ(DVB_CloseBoard(reinterpret_cast<HWND>(&dummy)), DVB_OK);

    openAndLoad();
    // Nothing was saved, so the second load finds no store and the entry from before the close
    // must be gone.
    EXPECT_TRUE(listContents().empty());
}

// Before the reload the store holds channel 1 and the list holds channel 2 alone. The result
// therefore tells a replacement from a merge, which would give both, and from a load that did
// nothing.
TEST_F(BoardStateTest, ReloadReplacesTheListWithTheStore)
{
    openAndLoad();
    setAll({makeRecord(1, "saved")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    ASSERT_EQ(DVB_DelDBProgData(1), DVB_OK);
    setAll({makeRecord(2, "unsaved")});

    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);

    EXPECT_EQ(listContents(), std::vector<ProgramEntry>{ProgramEntry::fromRecord(makeRecord(1, "saved"))});
}

}  // namespace
