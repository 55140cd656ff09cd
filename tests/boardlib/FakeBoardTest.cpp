// The scripted board that dialog tests link in place of the real one.

#include "tests/support/FakeBoard.h"

#include <gtest/gtest.h>

namespace {

// The tests share the one instance of the fake, so set-up resets it; otherwise queued results and
// logged calls would carry over from the test before.
class FakeBoardTest : public ::testing::Test {
protected:
    void SetUp() override { fake().reset(); }
    static FakeBoard& fake() { return FakeBoard::instance(); }
};

TEST_F(FakeBoardTest, QueuedResultsAreUsedInOrderPerKind)
{
    fake().failNext(BoardCall::LoadDBProgData, DVB_ERR_STORE_UNREADABLE);
    fake().failNext(BoardCall::LoadDBProgData, DVB_ERR_STORE_MALFORMED);

    EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_UNREADABLE);
    // A call of another kind succeeds and takes nothing from the load queue, so the next load
    // still gets the second queued code. Once both are used up, loading returns DVB_OK again.
    EXPECT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_EQ(DVB_LoadDBProgData(), DVB_ERR_STORE_MALFORMED);
    EXPECT_EQ(DVB_LoadDBProgData(), DVB_OK);
}

TEST_F(FakeBoardTest, OutValuesAreWrittenOnSuccessOnly)
{
    // The count is scripted on its own, not worked out from the records: it says 3 although one
    // record is set below.
    fake().setCount(3, 9);
    TunProgDataTag scripted;
    scripted.nChannel = 9;
    scripted.strName = "Nine";
    scripted.wVideoPID = 512;
    fake().setRecord(scripted);
    fake().failNext(BoardCall::GetDBProgCount, DVB_ERR_NOT_LOADED);
    fake().failNext(BoardCall::GetDBProgData, DVB_ERR_NO_SUCH_CHANNEL);

    // -1 differs from the scripted 3 and 9, so a write by the failing call would be noticed.
    int count = -1;
    int highest = -1;
    EXPECT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_ERR_NOT_LOADED);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(highest, -1);
    EXPECT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(highest, 9);
    // Both out pointers may be null here, whereas a null record pointer is refused with
    // DVB_ERR_BAD_ARGUMENT at the end of this test.
    EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_OK);

    TunProgDataTag got;
    got.strName = "untouched";
    int size = kTunProgDataSize;
    EXPECT_EQ(DVB_GetDBProgData(9, size, &got), DVB_ERR_NO_SUCH_CHANNEL);
    EXPECT_EQ(got.strName, "untouched");
    EXPECT_EQ(got.nChannel, 0);
    EXPECT_EQ(DVB_GetDBProgData(9, size, &got), DVB_OK);
    EXPECT_EQ(got.strName, "Nine");
    EXPECT_EQ(got.nChannel, 9);
    EXPECT_EQ(got.wVideoPID, 512);
    EXPECT_EQ(DVB_GetDBProgData(9, size, nullptr), DVB_ERR_BAD_ARGUMENT);
}

TEST_F(FakeBoardTest, LogHoldsEveryCallWithItsArgumentsUntilReset)
{
    int windowObject = 0;
    // The address of a local serves as a distinct non-null handle; the test just compares it with
    // the logged one.
    const HWND window = reinterpret_cast<HWND>(&windowObject);
    TunProgDataTag record;
    record.nChannel = 5;
    record.strName = "Five";
    DVB_OpenBoard(window);
    DVB_SetDBProgData(kTunProgDataSize, record);
    // The log must hold a copy of the record: the check below still expects "Five".
    record.strName = "changed after the call";
    DVB_DelDBProgData(7);
    DVB_CloseBoard(window);

    EXPECT_EQ(fake().callKinds(),
        (std::vector<BoardCall>{
            BoardCall::OpenBoard, BoardCall::SetDBProgData, BoardCall::DelDBProgData, BoardCall::CloseBoard}));
    EXPECT_EQ(fake().count(BoardCall::SetDBProgData), 1);
    EXPECT_EQ(fake().count(BoardCall::LoadDBProgData), 0);
    const std::vector<LoggedCall>& calls = fake().calls();
    EXPECT_EQ(calls[0].window, window);
    EXPECT_EQ(calls[1].channel, 5);
    EXPECT_EQ(calls[1].size, kTunProgDataSize);
    EXPECT_EQ(calls[1].record.strName, "Five");
    EXPECT_EQ(calls[2].channel, 7);

    // Leaves a queued failure and a count behind, so that reset has to drop the script as well as
    // the log: opening then succeeds and both counts are 0.
    fake().failNext(BoardCall::OpenBoard, DVB_ERR_BUSY);
    fake().setCount(1, 1);
    fake().reset();
    EXPECT_TRUE(fake().calls().empty());
    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    int count = -1;
    int highest = -1;
    EXPECT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(highest, 0);
}

}  // namespace
