// The dialog as a keyboard user meets it: tab order in every state, Space,
// Enter on buttons and the Insert accelerator.

#include "tests/app/FakeBoardDialogTest.h"

#include <string>
#include <vector>

namespace {

using Ids = std::vector<int>;
constexpr int kOK = static_cast<int>(IDOK);

// The edits and check boxes in template order; every state can reach them.
// clang-format off
const Ids kFormOrder = {
    IDC_CHANNEL, IDC_NAME, IDC_FREQUENCY, IDC_STANDARD, IDC_EXTRAINFO, IDC_PROGNR,
    IDC_TSID, IDC_NWID, IDC_SERVICEID, IDC_MODULATION, IDC_FEC, IDC_22KHZ,
    IDC_VERTICALPOS, IDC_SYMBOLRATE, IDC_PROGTYPE, IDC_VIDEOPID, IDC_AUDIOPID, IDC_PMTPID,
    IDC_TXTPID, IDC_SUBTITLINGPID, IDC_DATAPID, IDC_IPFILTER, IDC_RESERVED1, IDC_RESERVED2,
};
// clang-format on

Ids joined(std::initializer_list<Ids> parts)
{
    // Keeps the order of the parts and any duplicates, so a cycle can be written as buttons around
    // the shared form order.
    Ids all;
    for (const Ids& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The cycle lists each stop once, with the starting id first and not repeated at the end; the test
// works out the wrap-around itself.
struct TabCase {
    BoardState state;
    // Where Tab goes from the first id on, once round to the first again.
    Ids cycle;
};

void PrintTo(const TabCase& c, std::ostream* out)
{
    *out << stateName(c.state);
}

class TabOrderTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<TabCase> {};

// Goes once round the cycle with Tab and once back with Shift+Tab, noting the focus after each
// key. The second lap starts where the first one ended, on the first id, so both laps depend on
// the cycle being complete: a missing or extra stop shifts every later entry.
TEST_P(TabOrderTest, TabAndShiftTabVisitTheEnabledTabStopsInTemplateOrder)
{
    const TabCase& c = GetParam();
    if (c.state != BoardState::Closed)
        script().click(IDC_OPENBOARD);
    if (c.state == BoardState::Loaded)
        script().click(IDC_LOADPROGS);
    queueFocus(c.cycle.front());
    Ids forward;
    Ids backward;
    for (std::size_t i = 0; i < c.cycle.size(); ++i) {
        // Without a focus 0 is recorded, so a lost focus shows up as a difference in the lists
        // instead of a null dereference.
        script().key(Key::Tab).then([&](DialogWindow& d) { forward.push_back(d.focus() ? d.focus()->id() : 0); });
    }
    for (std::size_t i = 0; i < c.cycle.size(); ++i) {
        script().key(Key::Tab, ModShift).then([&](DialogWindow& d) {
            backward.push_back(d.focus() ? d.focus()->id() : 0);
        });
    }

    run();

    // The start itself is not recorded before the first key, so it comes last in both lists. For a
    // cycle 1, 2, 3 the forward list is 2, 3, 1 and the backward list 3, 2, 1, which is simply the
    // cycle reversed.
    Ids expectedForward(c.cycle.begin() + 1, c.cycle.end());
    expectedForward.push_back(c.cycle.front());
    Ids expectedBackward(c.cycle.rbegin(), c.cycle.rend());
    EXPECT_EQ(forward, expectedForward);
    EXPECT_EQ(backward, expectedBackward);
    // Tab pressed nothing: only the calls that reached the state.
    const std::size_t reaching = c.state == BoardState::Closed ? 0 : c.state == BoardState::Opened ? 1 : 3;
    // Load Prog's accounts for two of the three calls in Loaded: the load and the count.
    EXPECT_EQ(fake().calls().size(), reaching);
}

// In Loaded the enabled Load button sits between Channel and the rest of the form, so the shared
// order is split after its first entry. In the other two states Load is disabled and the form is
// one unbroken run.
INSTANTIATE_TEST_SUITE_P(States, TabOrderTest,
    ::testing::Values(TabCase{BoardState::Closed, joined({{IDC_OPENBOARD}, kFormOrder, {kOK}})},
        TabCase{BoardState::Opened, joined({{IDC_LOADPROGS}, kFormOrder, {IDC_CLOSEBOARD}})},
        TabCase{BoardState::Loaded,
            joined({{IDC_LOADPROGS, IDC_CHANNEL, IDC_LOAD}, Ids(kFormOrder.begin() + 1, kFormOrder.end()),
                {IDC_SAVE, IDC_SAVEPROGS, IDC_CLOSEBOARD}})}),
    [](const ::testing::TestParamInfo<TabCase>& row) { return stateName(row.param.state); });

using KeyboardTest = FakeBoardDialogTest;

TEST_F(KeyboardTest, TabFromOpenBoardSkipsTheDisabledButtonsAndSelectsTheChannel)
{
    script().type(IDC_CHANNEL, "12345");
    // Typing left the focus in the channel edit, so it is moved back to Open Board to let Tab
    // enter the edit afresh.
    queueFocus(IDC_OPENBOARD);
    script().key(Key::Tab);

    run();

    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), IDC_CHANNEL);
    EXPECT_EQ(model().focus()->selectionStart(), 0u);
    // All five typed characters are selected, so the next typing would replace the whole number.
    EXPECT_EQ(model().focus()->selectionEnd(), 5u);
}

TEST_F(KeyboardTest, SpacePressesTheFocusedButtonAndTogglesTheFocusedCheckBox)
{
    script().key(Key::Space);  // the first focus: Open Board
    script().then([](DialogWindow& d) { expectState(d, BoardState::Opened); });
    script().key(Key::Space);  // Load Prog's, focused by Open Board
    script().then([](DialogWindow& d) { expectState(d, BoardState::Loaded); });
    queueFocus(IDC_22KHZ);
    script().key(Key::Space);
    script().then([](DialogWindow& d) { EXPECT_TRUE(d.control(IDC_22KHZ)->checked()); });
    script().key(Key::Space);
    script().then([](DialogWindow& d) { EXPECT_FALSE(d.control(IDC_22KHZ)->checked()); });
    queueFocus(IDC_VERTICALPOS);
    script().key(Key::Space);
    // Save reads the check boxes into the record.
    script().click(IDC_SAVE);

    run();

    EXPECT_EQ(fake().callKinds(),
        (std::vector<BoardCall>{BoardCall::OpenBoard, BoardCall::LoadDBProgData, BoardCall::GetDBProgCount,
            BoardCall::DelDBProgData, BoardCall::SetDBProgData}));
    // The two boxes end differently on purpose: 22 kHz was toggled twice and is clear again,
    // Vertical Pos once and is set. A mix-up of the two in the record would therefore show.
    EXPECT_EQ(fake().calls().back().record.b22kHz, 0);
    EXPECT_EQ(fake().calls().back().record.bVerticalPos, 1);
}

TEST_F(KeyboardTest, EnterOnAFocusedButtonPressesThatButton)
{
    script().key(Key::Enter);  // Open Board, not OK
    script().then([](DialogWindow& d) { expectState(d, BoardState::Opened); });
    script().key(Key::Enter);  // Load Prog's
    // Load Prog's keeps the focus after its press, so the focus has to be moved before Enter can
    // reach Close Board.
    queueFocus(IDC_CLOSEBOARD);
    script().key(Key::Enter);
    script().then([](DialogWindow& d) {
        EXPECT_FALSE(d.ended());
        expectState(d, BoardState::Closed);
    });

    // OK would have ended the loop with its own id, so -1 shows that none of the three Enter keys
    // was taken as OK.
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(fake().callKinds(),
        (std::vector<BoardCall>{
            BoardCall::OpenBoard, BoardCall::LoadDBProgData, BoardCall::GetDBProgCount, BoardCall::CloseBoard}));
}

// Insert is an accelerator: command 1162 (append) wherever the focus is, and
// the focused control takes no part in it.
TEST_F(KeyboardTest, InsertAppendsFromAnyFocus)
{
    queueOpenAndLoad();
    script().type(IDC_NAME, "Name");
    const Ids focuses = {IDC_NAME, IDC_CHANNEL, IDC_22KHZ, IDC_LOADPROGS, IDC_CLOSEBOARD};
    int appends = 0;
    for (const int id : focuses) {
        queueFocus(id);
        script().key(Key::Insert);
        // The counter is shared by all steps and captured by reference; id is copied because the
        // loop variable is gone when the step runs.
        script().then([&appends, id](DialogWindow& d) {
            SCOPED_TRACE(id);
            ++appends;
            // Checked after each Insert, so a key that appended twice or not at all is caught at
            // the focus where it happened.
            EXPECT_EQ(fake().count(BoardCall::SetDBProgData), appends);
            ASSERT_NE(d.focus(), nullptr);
            EXPECT_EQ(d.focus()->id(), id);
            expectState(d, BoardState::Loaded);
        });
    }

    run();

    // Proves that every queued check really ran; a loop that stopped early would otherwise pass
    // unnoticed.
    EXPECT_EQ(appends, static_cast<int>(focuses.size()));
    // One count comes from Load Prog's and one from each append, six in all for the five focuses.
    EXPECT_EQ(fake().count(BoardCall::GetDBProgCount), 1 + appends);
    EXPECT_EQ(fake().count(BoardCall::DelDBProgData), 0);
    // Insert must not act on the focused control: the typed name is unchanged and the check box
    // was not toggled.
    EXPECT_EQ(shown(IDC_NAME), "Name");
    EXPECT_EQ(shown(IDC_22KHZ), "0");
    EXPECT_TRUE(boxTexts().empty());
}

}  // namespace
