// The dialog's state: the first state, the button table across every board
// command, and how the dialog can (and cannot) end.

#include "tests/app/EditorFields.h"
#include "tests/app/FakeBoardDialogTest.h"

#include "platform/window/Resource.h"

#include <string>
#include <vector>

namespace {

using Calls = std::vector<BoardCall>;
using Boxes = std::vector<std::string>;

// Cast once here because OK is compared with control ids and with the result of run(), both of
// them integers.
constexpr int kOK = static_cast<int>(IDOK);

// One step of a transition: a button pressed (command 1162 by its key), and
// the result its first board call is scripted to return.
struct Press {
    int id;
    // Read only when result is not DVB_OK, so a plain press such as kLoad can leave the default
    // without scripting anything for OpenBoard.
    BoardCall call = BoardCall::OpenBoard;
    DVBErrReturn result = DVB_OK;
};

Press failing(int id, BoardCall call, DVBErrReturn code)
{
    return {id, call, code};
}

// One row of the transition table: the presses start from a fresh, closed dialog, and the rest is
// what must hold after the last press. The calls list is the whole sequence since the start, not
// just the last command's part. The name becomes part of the test name, so it must be unique and
// made of letters, digits or underscores.
struct TransitionCase {
    const char* name;
    std::vector<Press> presses;
    BoardState state;
    int focus;
    Boxes boxes;
    Calls calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const TransitionCase& c, std::ostream* out)
{
    *out << c.name;
}

using enum BoardCall;

const Press kOpen{IDC_OPENBOARD};
const Press kLoadProgs{IDC_LOADPROGS};
const Press kSaveProgs{IDC_SAVEPROGS};
const Press kClose{IDC_CLOSEBOARD};
const Press kLoad{IDC_LOAD};
const Press kSave{IDC_SAVE};
const Press kAppend{IDC_APPEND};

// Each command has a fixed call pattern here. Load Prog's asks for the count only after its load
// succeeded, so LoadProgsFails ends at LoadDBProgData. Save deletes and then sets, and the set is
// expected even when the delete fails. Append asks for the count and then sets, which is why
// GetDBProgCount appears twice in a row after a load. A failed command leaves the state as it was:
// ReloadFails stays Loaded, LoadProgsFails stays Opened. A successful open moves the focus to Load
// Prog's, a successful close moves it to OK.
const TransitionCase kTransitions[] = {
    {"OpenSucceeds", {kOpen}, BoardState::Opened, IDC_LOADPROGS, {}, {OpenBoard}},
    {"OpenFails", {failing(IDC_OPENBOARD, OpenBoard, DVB_ERR_BUSY)}, BoardState::Closed, IDC_OPENBOARD,
        {"Error on DVB_OpenBoard"}, {OpenBoard}},
    {"LoadProgsSucceeds", {kOpen, kLoadProgs}, BoardState::Loaded, IDC_LOADPROGS, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount}},
    {"LoadProgsFails", {kOpen, failing(IDC_LOADPROGS, LoadDBProgData, DVB_ERR_STORE_MALFORMED)}, BoardState::Opened,
        IDC_LOADPROGS, {"Error on DVB_LoadDBProgData"}, {OpenBoard, LoadDBProgData}},
    {"ReloadFails", {kOpen, kLoadProgs, failing(IDC_LOADPROGS, LoadDBProgData, DVB_ERR_STORE_UNREADABLE)},
        BoardState::Loaded, IDC_LOADPROGS, {"Error on DVB_LoadDBProgData"},
        {OpenBoard, LoadDBProgData, GetDBProgCount, LoadDBProgData}},
    {"ReloadSucceeds", {kOpen, kLoadProgs, kLoadProgs}, BoardState::Loaded, IDC_LOADPROGS, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, LoadDBProgData, GetDBProgCount}},
    {"SaveProgsSucceeds", {kOpen, kLoadProgs, kSaveProgs}, BoardState::Loaded, IDC_SAVEPROGS, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, SaveDBProgData}},
    {"SaveProgsFails", {kOpen, kLoadProgs, failing(IDC_SAVEPROGS, SaveDBProgData, DVB_ERR_STORE_NOT_WRITTEN)},
        BoardState::Loaded, IDC_SAVEPROGS, {"Error on DVB_SaveDBProgData"},
        {OpenBoard, LoadDBProgData, GetDBProgCount, SaveDBProgData}},
    {"CloseFromOpened", {kOpen, kClose}, BoardState::Closed, kOK, {}, {OpenBoard, CloseBoard}},
    {"CloseFromLoaded", {kOpen, kLoadProgs, kClose}, BoardState::Closed, kOK, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, CloseBoard}},
    {"CloseFailsInOpened", {kOpen, failing(IDC_CLOSEBOARD, CloseBoard, DVB_ERR_NOT_OPEN)}, BoardState::Opened,
        IDC_CLOSEBOARD, {"Error on DVB_CloseBoard"}, {OpenBoard, CloseBoard}},
    {"CloseFailsInLoaded", {kOpen, kLoadProgs, failing(IDC_CLOSEBOARD, CloseBoard, DVB_ERR_NOT_OPEN)},
        BoardState::Loaded, IDC_CLOSEBOARD, {"Error on DVB_CloseBoard"},
        {OpenBoard, LoadDBProgData, GetDBProgCount, CloseBoard}},
    {"ReopenAfterClose", {kOpen, kLoadProgs, kClose, kOpen}, BoardState::Opened, IDC_LOADPROGS, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, CloseBoard, OpenBoard}},
    {"LoadKeepsLoaded", {kOpen, kLoadProgs, kLoad}, BoardState::Loaded, IDC_LOAD, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, GetDBProgData}},
    {"FailedLoadKeepsLoaded", {kOpen, kLoadProgs, failing(IDC_LOAD, GetDBProgData, DVB_ERR_NO_SUCH_CHANNEL)},
        BoardState::Loaded, IDC_LOAD, {"Error on DVB_GetDBProgData: 5"},
        {OpenBoard, LoadDBProgData, GetDBProgCount, GetDBProgData}},
    {"SaveKeepsLoaded", {kOpen, kLoadProgs, kSave}, BoardState::Loaded, IDC_SAVE, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, DelDBProgData, SetDBProgData}},
    {"FailedSaveKeepsLoaded", {kOpen, kLoadProgs, failing(IDC_SAVE, DelDBProgData, DVB_ERR_NO_SUCH_CHANNEL)},
        BoardState::Loaded, IDC_SAVE, {"Error on DVB_DelDBProgData: 5"},
        {OpenBoard, LoadDBProgData, GetDBProgCount, DelDBProgData, SetDBProgData}},
    {"AppendKeepsLoaded", {kOpen, kLoadProgs, kAppend}, BoardState::Loaded, IDC_LOADPROGS, {},
        {OpenBoard, LoadDBProgData, GetDBProgCount, GetDBProgCount, SetDBProgData}},
    {"FailedAppendKeepsLoaded", {kOpen, kLoadProgs, failing(IDC_APPEND, SetDBProgData, DVB_ERR_CHANNEL_IN_USE)},
        BoardState::Loaded, IDC_LOADPROGS, {"Error on DVB_SetDBProgData"},
        {OpenBoard, LoadDBProgData, GetDBProgCount, GetDBProgCount, SetDBProgData}},
    {"AppendKeepsOpened", {kOpen, kAppend}, BoardState::Opened, IDC_LOADPROGS, {},
        {OpenBoard, GetDBProgCount, SetDBProgData}},
    {"AppendKeepsClosed", {failing(IDC_APPEND, GetDBProgCount, DVB_ERR_NOT_OPEN)}, BoardState::Closed, IDC_OPENBOARD,
        {"Error on DVB_GetDBProgCount"}, {GetDBProgCount}},
};

class EditorTransitionTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(EditorTransitionTest, ButtonsFocusBoxesAndCallsFollowTheStateTable)
{
    const TransitionCase& c = GetParam();
    for (const Press& press : c.presses) {
        // The failure is armed by a step right before its press, not while queueing. ReloadFails
        // shows why: armed up front, the failure would hit the first LoadDBProgData instead of the
        // second.
        if (press.result != DVB_OK)
            script().then([press](DialogWindow&) { fake().failNext(press.call, press.result); });
        // Append is sent by its accelerator key, not by a click.
        if (press.id == IDC_APPEND)
            script().key(Key::Insert);
        else
            script().click(press.id);
    }

    // No row ends the dialog, so the loop must stop because the queue ran dry. Any other result
    // means a press closed it.
    EXPECT_EQ(run(), -1);

    expectState(c.state);
    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), c.focus);
    EXPECT_EQ(boxTexts(), c.boxes);
    // Compares kinds and order in full, so an extra or repeated call fails as well as a missing
    // one.
    EXPECT_EQ(fake().callKinds(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Commands, EditorTransitionTest, ::testing::ValuesIn(kTransitions),
    [](const ::testing::TestParamInfo<TransitionCase>& row) { return row.param.name; });

using EditorStateTest = FakeBoardDialogTest;

TEST_F(EditorStateTest, StartsClosedWithAnEmptyFormAndTheIconOnTheWindow)
{
    // Nothing is queued, so the loop stops at once and the checks below see the dialog just as its
    // initialisation left it.
    EXPECT_EQ(run(), -1);

    expectState(BoardState::Closed);
    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), IDC_OPENBOARD);
    for (const FormField& field : kFormFields) {
        SCOPED_TRACE(field.name);
        // shown() gives "0" for a clear check box too, so one start value serves numbers and check
        // boxes alike.
        const char* start = field.kind == FieldKind::Text ? "" : "0";
        EXPECT_EQ(shown(field.id), start);
    }
    EXPECT_EQ(shown(IDC_PROGRANGE), "");

    // Both the big and the small icon must come from the same icon group.
    for (const WPARAM which : {ICON_BIG, ICON_SMALL}) {
        const IconGroup* group = AfxIconGroup(model().icon(which));
        ASSERT_NE(group, nullptr) << "icon " << which;
        EXPECT_EQ(group->id, 128);
    }
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(fake().calls().empty());
}

TEST_F(EditorStateTest, OpenAndCloseBoardPassTheDialogsWindow)
{
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS).click(IDC_CLOSEBOARD);

    run();

    ASSERT_NE(dialog().m_hWnd, nullptr);
    // Fatal, because the indexes below rely on this exact sequence: Load Prog's makes two calls,
    // which puts CloseBoard at index 3.
    ASSERT_EQ(fake().callKinds(), (Calls{OpenBoard, LoadDBProgData, GetDBProgCount, CloseBoard}));
    EXPECT_EQ(fake().calls()[0].window, dialog().m_hWnd);
    EXPECT_EQ(fake().calls()[3].window, dialog().m_hWnd);
}

// A second modal loop of the same dialog object builds new controls: the
// button wrappers must follow them, and the dialog starts Closed again.
TEST_F(EditorStateTest, SecondModalLoopOfTheSameDialogStartsClosedAgain)
{
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS).click(IDC_CLOSEBOARD).click(kOK);
    ASSERT_EQ(run(), kOK);
    // The fake is not reset between the two loops, so its log keeps growing; the first loop leaves
    // four calls: open, load, count, close.
    const std::size_t firstCalls = fake().calls().size();

    // Queued after the first run() returned, so this is the first step the second loop plays,
    // before any press.
    script().then([](DialogWindow& d) {
        expectState(d, BoardState::Closed);
        ASSERT_NE(d.focus(), nullptr);
        EXPECT_EQ(d.focus()->id(), IDC_OPENBOARD);
    });
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS);

    EXPECT_EQ(run(), -1);
    expectState(BoardState::Loaded);
    // Open Board adds one call and Load Prog's two, making seven in all. Index 4 is then the
    // second OpenBoard, which must carry the window handle of the second loop.
    ASSERT_EQ(fake().calls().size(), firstCalls + 3);
    EXPECT_EQ(fake().calls()[firstCalls].window, dialog().m_hWnd);
    EXPECT_TRUE(boxTexts().empty());
}

// The buttons a state disables, by hand: pressing them reaches no command.
TEST_F(EditorStateTest, DisabledButtonsDoNothingInAnyState)
{
    // reach holds the clicks that lead from Closed to the state, disabled the buttons then pressed
    // in vain. OK is missing from the Closed row because it is enabled there and would end the
    // dialog.
    const struct {
        BoardState state;
        std::vector<int> reach;
        std::vector<int> disabled;
    } cases[] = {
        {BoardState::Closed, {}, {IDC_CLOSEBOARD, IDC_LOADPROGS, IDC_SAVEPROGS, IDC_LOAD, IDC_SAVE}},
        {BoardState::Opened, {IDC_OPENBOARD}, {kOK, IDC_OPENBOARD, IDC_SAVEPROGS, IDC_LOAD, IDC_SAVE}},
        {BoardState::Loaded, {IDC_OPENBOARD, IDC_LOADPROGS}, {kOK, IDC_OPENBOARD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stateName(c.state));
        // SetUp() runs once for the whole test, so each case needs its own new dialog and an empty
        // call log.
        newDialog();
        fake().reset();
        for (const int id : c.reach)
            script().click(id);
        for (const int id : c.disabled)
            script().click(id);

        // For the Opened and Loaded cases this also proves that the click on OK did nothing, since
        // otherwise the result would be kOK.
        EXPECT_EQ(run(), -1);

        expectState(c.state);
        // One call per reaching click, plus one in Loaded because Load Prog's also asks for the
        // count: 0, 1 and 3 calls for the three states.
        EXPECT_EQ(fake().calls().size(), c.reach.size() + (c.state == BoardState::Loaded ? 1 : 0));
        EXPECT_TRUE(boxTexts().empty());
    }
}

class EditorCancelTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<BoardState> {};

// Sends Escape and a close request twice, first with the focus on the button where the state
// leaves it, then from inside an edit, and expects neither to end the dialog or reach the board.
TEST_P(EditorCancelTest, EscapeAndCloseRequestsDoNothing)
{
    const BoardState state = GetParam();
    if (state != BoardState::Closed)
        script().click(IDC_OPENBOARD);
    if (state == BoardState::Loaded)
        script().click(IDC_LOADPROGS);
    std::size_t callsBefore = 0;
    // The opening calls happen only inside run(), so the count is taken by a step at that point.
    // The reference capture is sound because the local outlives run().
    script().then([&](DialogWindow&) { callsBefore = fake().calls().size(); });
    script().key(Key::Escape).closeRequest();
    queueFocus(IDC_NAME);
    script().key(Key::Escape).closeRequest();

    EXPECT_EQ(run(), -1);

    // The result -1 only says that the queue ran dry; this checks the window's own flag as well.
    EXPECT_FALSE(model().ended());
    expectState(state);
    EXPECT_EQ(fake().calls().size(), callsBefore);
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(States, EditorCancelTest,
    ::testing::Values(BoardState::Closed, BoardState::Opened, BoardState::Loaded),
    [](const ::testing::TestParamInfo<BoardState>& row) { return stateName(row.param); });

class EditorEnterTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<BoardState> {};

// Enter in an edit is OK only while OK is enabled: with the board open it
// must not end the dialog.
TEST_P(EditorEnterTest, EnterInAnEditEndsTheDialogOnlyWhenClosed)
{
    const BoardState state = GetParam();
    if (state != BoardState::Closed)
        script().click(IDC_OPENBOARD);
    if (state == BoardState::Loaded)
        script().click(IDC_LOADPROGS);
    // The focus must be in an edit for this test, because Enter on a focused button presses that
    // button instead.
    script().type(IDC_CHANNEL, "4").key(Key::Enter);

    const std::intptr_t result = run();

    if (state == BoardState::Closed) {
        EXPECT_EQ(result, kOK);
        // OK also moves the typed text into the dialog's member, so ending the dialog alone would
        // not be enough.
        EXPECT_EQ(dialog().m_nChannel, 4);
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(model().ended());
        expectState(state);
    }
    // Holds for every state: Enter neither closes an open board nor calls CloseBoard on the way
    // out.
    EXPECT_EQ(fake().count(CloseBoard), 0);
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(States, EditorEnterTest,
    ::testing::Values(BoardState::Closed, BoardState::Opened, BoardState::Loaded),
    [](const ::testing::TestParamInfo<BoardState>& row) { return stateName(row.param); });

TEST_F(EditorStateTest, OkEndsTheDialogWhenTheBoardIsClosedAgain)
{
    // OK is disabled while the board is open, so the last click can only work if the close before
    // it enabled the button again.
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS).click(IDC_CLOSEBOARD).click(kOK);

    EXPECT_EQ(run(), kOK);
    EXPECT_EQ(fake().callKinds(), (Calls{OpenBoard, LoadDBProgData, GetDBProgCount, CloseBoard}));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(EditorStateTest, OkWithARefusedValuePromptsAndKeepsTheDialogOpen)
{
    // 300 is above the byte limit of 255, so OK shows the prompt, keeps the dialog open and puts
    // the focus back on the field. Its three characters are selected, from 0 to 3, ready to be
    // typed over.
    script().type(IDC_MODULATION, "300").click(kOK);
    script().then([](DialogWindow& d) {
        EXPECT_FALSE(d.ended());
        ASSERT_NE(d.focus(), nullptr);
        EXPECT_EQ(d.focus()->id(), IDC_MODULATION);
        EXPECT_EQ(d.focus()->selectionStart(), 0u);
        EXPECT_EQ(d.focus()->selectionEnd(), 3u);
    });
    script().type(IDC_MODULATION, "30").click(kOK);

    EXPECT_EQ(run(), kOK);
    // Exactly one box: the second OK, with 30 in the field, passes without a prompt.
    EXPECT_EQ(boxTexts(), (Boxes{"Please enter an integer between 0 and 255."}));
    EXPECT_EQ(dialog().m_byModulation, 30);
}

// A board that will not close keeps OK disabled: neither the button nor
// Enter ends the dialog with the board still open.
TEST_F(EditorStateTest, FailedCloseKeepsTheDialogFromEnding)
{
    script().click(IDC_OPENBOARD);
    // The failure is scripted by its own step just before the click, after Open Board has made its
    // call.
    queueClickFailing(IDC_CLOSEBOARD, CloseBoard, DVB_ERR_NOT_OPEN);
    script().click(kOK);
    script().type(IDC_CHANNEL, "1").key(Key::Enter);

    EXPECT_EQ(run(), -1);

    EXPECT_FALSE(model().ended());
    expectState(BoardState::Opened);
    EXPECT_EQ(boxTexts(), (Boxes{"Error on DVB_CloseBoard"}));
    // A single CloseBoard: neither the OK click nor Enter tries to close the board again.
    EXPECT_EQ(fake().callKinds(), (Calls{OpenBoard, CloseBoard}));
}

}  // namespace
