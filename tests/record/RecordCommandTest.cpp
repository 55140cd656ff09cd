// The record commands against the scripted board: Load fetches the typed
// channel into the form, Save deletes and stores it, Append (command 1162,
// the Insert key) stores it as a new entry. None of them changes a button.

#include "tests/app/EditorFields.h"
#include "tests/app/FakeBoardDialogTest.h"

#include <string>
#include <vector>

namespace {

using Boxes = std::vector<std::string>;
using Calls = std::vector<BoardCall>;
using enum BoardCall;

const Calls kReachLoaded = {OpenBoard, LoadDBProgData, GetDBProgCount};

Calls afterLoaded(const Calls& tail)
{
    Calls all = kReachLoaded;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

class RecordCommandTest : public FakeBoardDialogTest {
protected:
    // Types a distinct value into every field.
    void queueTypeEveryField()
    {
        for (std::size_t i = 0; i < kFormFields.size(); ++i)
            queueSet(kFormFields[i].id, distinctValue(i, kFormFields[i]));
    }
    void expectEveryFieldAsTyped()
    {
        for (std::size_t i = 0; i < kFormFields.size(); ++i) {
            SCOPED_TRACE(kFormFields[i].name);
            EXPECT_EQ(shown(kFormFields[i].id), distinctValue(i, kFormFields[i]));
        }
    }
};

// An empty record apart from its channel: after Load every field shows the
// fetched value, the channel included, whatever the form held before.
TEST_F(RecordCommandTest, LoadFetchesTheTypedChannelAndReplacesEveryField)
{
    TunProgDataTag record;
    record.nChannel = 9;
    fake().setRecord(record);
    queueOpenAndLoad();
    queueTypeEveryField();
    script().type(IDC_CHANNEL, "2").click(IDC_LOAD);

    run();

    ASSERT_EQ(fake().callKinds(), afterLoaded({GetDBProgData}));
    EXPECT_EQ(fake().calls().back().channel, 2);
    EXPECT_EQ(fake().calls().back().size, 68);
    for (const FormField& field : kFormFields) {
        SCOPED_TRACE(field.name);
        const char* expected = field.id == IDC_CHANNEL ? "9" : field.kind == FieldKind::Text ? "" : "0";
        EXPECT_EQ(shown(field.id), expected);
        EXPECT_EQ(field.member(dialog()), expected);
    }
    expectState(BoardState::Loaded);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RecordCommandTest, FailedLoadShowsTheCodeAndChangesNoField)
{
    TunProgDataTag record;
    record.nChannel = 9;
    record.strName = "Never shown";
    record.dwFrequency = 1;
    fake().setRecord(record);
    queueOpenAndLoad(3, 7);
    queueTypeEveryField();
    queueClickFailing(IDC_LOAD, GetDBProgData, DVB_ERR_NO_SUCH_CHANNEL);
    queueClickFailing(IDC_LOAD, GetDBProgData, DVB_ERR_BAD_ARGUMENT);

    run();

    EXPECT_EQ(boxTexts(), (Boxes{"Error on DVB_GetDBProgData: 5", "Error on DVB_GetDBProgData: 9"}));
    expectEveryFieldAsTyped();
    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 7");
    EXPECT_EQ(fake().callKinds(), afterLoaded({GetDBProgData, GetDBProgData}));
    expectState(BoardState::Loaded);
}

struct SaveCase {
    const char* name;
    DVBErrReturn del;
    DVBErrReturn set;
    Boxes boxes;
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveTest : public RecordCommandTest, public ::testing::WithParamInterface<SaveCase> {};

// Save deletes the typed channel and stores the form; a failed delete is
// reported and the store goes ahead all the same.
TEST_P(SaveTest, DeletesThenStoresTheFormAndReportsEachFailure)
{
    const SaveCase& c = GetParam();
    fake().failNext(DelDBProgData, c.del);
    fake().failNext(SetDBProgData, c.set);
    queueOpenAndLoad(3, 7);
    script().type(IDC_CHANNEL, "4").type(IDC_NAME, "Vier").type(IDC_VIDEOPID, "512").click(IDC_SAVE);

    run();

    EXPECT_EQ(boxTexts(), c.boxes);
    ASSERT_EQ(fake().callKinds(), afterLoaded({DelDBProgData, SetDBProgData}));
    const LoggedCall& del = fake().calls()[3];
    const LoggedCall& set = fake().calls()[4];
    EXPECT_EQ(del.channel, 4);
    EXPECT_EQ(set.size, 68);
    EXPECT_EQ(set.record.nChannel, 4);
    EXPECT_EQ(set.record.strName, "Vier");
    EXPECT_EQ(set.record.wVideoPID, 512);
    expectState(BoardState::Loaded);
    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 7");
}

INSTANTIATE_TEST_SUITE_P(Results, SaveTest,
    ::testing::Values(SaveCase{"BothSucceed", DVB_OK, DVB_OK, {}},
        SaveCase{"DeleteFails", DVB_ERR_NO_SUCH_CHANNEL, DVB_OK, {"Error on DVB_DelDBProgData: 5"}},
        SaveCase{"StoreFails", DVB_OK, DVB_ERR_CHANNEL_IN_USE, {"Error on DVB_SetDBProgData: 6"}},
        SaveCase{"BothFail", DVB_ERR_NO_SUCH_CHANNEL, DVB_ERR_CHANNEL_IN_USE,
            {"Error on DVB_DelDBProgData: 5", "Error on DVB_SetDBProgData: 6"}}),
    [](const ::testing::TestParamInfo<SaveCase>& row) { return row.param.name; });

// Save changes the list in memory only: closing without Save Prog's leaves
// the store alone.
TEST_F(RecordCommandTest, SaveThenCloseNeverSavesTheList)
{
    queueOpenAndLoad();
    script().type(IDC_CHANNEL, "1").click(IDC_SAVE).click(IDC_CLOSEBOARD);

    run();

    EXPECT_EQ(fake().callKinds(), afterLoaded({DelDBProgData, SetDBProgData, CloseBoard}));
    expectState(BoardState::Closed);
}

struct AppendCase {
    const char* name;
    DVBErrReturn count;
    DVBErrReturn set;
    Boxes boxes;
    Calls calls;
};

void PrintTo(const AppendCase& c, std::ostream* out)
{
    *out << c.name;
}

class AppendTest : public RecordCommandTest, public ::testing::WithParamInterface<AppendCase> {};

// Append reads the form, checks the list through the count and stores the
// record under the typed channel, without a delete. The range label stays.
TEST_P(AppendTest, CountsThenStoresTheFormWithoutDeleting)
{
    const AppendCase& c = GetParam();
    queueOpenAndLoad(3, 7);
    script().then([&c](DialogWindow&) {
        fake().setCount(8, 12);
        fake().failNext(GetDBProgCount, c.count);
        fake().failNext(SetDBProgData, c.set);
    });
    script().type(IDC_CHANNEL, "5").type(IDC_NAME, "F\xC3\xBCnf").key(Key::Insert);

    run();

    EXPECT_EQ(boxTexts(), c.boxes);
    ASSERT_EQ(fake().callKinds(), afterLoaded(c.calls));
    if (c.calls.size() == 2) {
        const LoggedCall& set = fake().calls().back();
        EXPECT_EQ(set.size, 68);
        EXPECT_EQ(set.record.nChannel, 5);
        EXPECT_EQ(set.record.strName, "F\xC3\xBCnf");
    }
    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 7");
    EXPECT_EQ(dialog().m_strProgRange, "1 ... 7");
    expectState(BoardState::Loaded);
}

INSTANTIATE_TEST_SUITE_P(Results, AppendTest,
    ::testing::Values(AppendCase{"Succeeds", DVB_OK, DVB_OK, {}, {GetDBProgCount, SetDBProgData}},
        AppendCase{"CountFails", DVB_ERR_NOT_LOADED, DVB_OK, {"Error on DVB_GetDBProgCount"}, {GetDBProgCount}},
        AppendCase{"StoreFails", DVB_OK, DVB_ERR_CHANNEL_IN_USE, {"Error on DVB_SetDBProgData"},
            {GetDBProgCount, SetDBProgData}}),
    [](const ::testing::TestParamInfo<AppendCase>& row) { return row.param.name; });

struct RefusedCommandCase {
    const char* name;
    int button;  // 0: the Insert key
};

void PrintTo(const RefusedCommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedFormTest : public RecordCommandTest, public ::testing::WithParamInterface<RefusedCommandCase> {};

// A refused value ends the command after its one prompt: no board call with
// members the exchange did not reach.
TEST_P(RefusedFormTest, CommandStopsAfterThePromptWithoutABoardCall)
{
    const RefusedCommandCase& c = GetParam();
    queueOpenAndLoad();
    script().type(IDC_CHANNEL, "3").type(IDC_MODULATION, "300");
    if (c.button != 0)
        script().click(c.button);
    else
        script().key(Key::Insert);

    run();

    EXPECT_EQ(boxTexts(), (Boxes{"Please enter an integer between 0 and 255."}));
    EXPECT_EQ(fake().callKinds(), kReachLoaded);
    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), IDC_MODULATION);
    EXPECT_EQ(shown(IDC_MODULATION), "300");
    expectState(BoardState::Loaded);
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedFormTest,
    ::testing::Values(
        RefusedCommandCase{"Load", IDC_LOAD}, RefusedCommandCase{"Save", IDC_SAVE}, RefusedCommandCase{"Append", 0}),
    [](const ::testing::TestParamInfo<RefusedCommandCase>& row) { return row.param.name; });

}  // namespace
