// Load Prog's and Close Board as the form sees them: the range label, and
// what happens to values the user typed.

#include "tests/app/EditorFields.h"
#include "tests/app/FakeBoardDialogTest.h"

#include <string>
#include <vector>

namespace {

using Boxes = std::vector<std::string>;
using ProgListTest = FakeBoardDialogTest;

// Each Load Prog's computes the label afresh from the count's second value.
TEST_F(ProgListTest, RangeLabelShowsTheHighestChannelOfEachLoad)
{
    const struct {
        int count;
        int highest;
        const char* label;
    } cases[] = {
        {3, 7, "1 ... 7"},
        {0, 0, "1 ... 0"},
        {4, 12, "1 ... 12"},
        {1, 2147483647, "1 ... 2147483647"},
    };
    script().click(IDC_OPENBOARD);
    for (const auto& c : cases) {
        script().then([c](DialogWindow&) { fake().setCount(c.count, c.highest); }).click(IDC_LOADPROGS);
        script().then([c](DialogWindow& d) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(shown(d, IDC_PROGRANGE), c.label);
            expectState(d, BoardState::Loaded);
        });
    }

    run();

    EXPECT_EQ(dialog().m_strProgRange, "1 ... 2147483647");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ProgListTest, FailedCountEmptiesTheLabelWithoutAMessage)
{
    queueOpenAndLoad(3, 7);
    queueClickFailing(IDC_LOADPROGS, BoardCall::GetDBProgCount, DVB_ERR_NOT_LOADED);

    run();

    EXPECT_EQ(shown(IDC_PROGRANGE), "");
    EXPECT_TRUE(dialog().m_strProgRange.IsEmpty());
    expectState(BoardState::Loaded);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ProgListTest, FailedReloadKeepsTheOldLabel)
{
    queueOpenAndLoad(3, 7);
    script().then([](DialogWindow&) { fake().setCount(9, 20); });
    queueClickFailing(IDC_LOADPROGS, BoardCall::LoadDBProgData, DVB_ERR_STORE_MALFORMED);

    run();

    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 7");
    expectState(BoardState::Loaded);
    EXPECT_EQ(boxTexts(), (Boxes{"Error on DVB_LoadDBProgData"}));
    EXPECT_EQ(fake().count(BoardCall::GetDBProgCount), 1);
}

TEST_F(ProgListTest, TypedValuesSurviveLoadProgs)
{
    script().click(IDC_OPENBOARD);
    for (std::size_t i = 0; i < kFormFields.size(); ++i)
        queueSet(kFormFields[i].id, distinctValue(i, kFormFields[i]));
    script().then([](DialogWindow&) { fake().setCount(2, 5); }).click(IDC_LOADPROGS);

    run();

    for (std::size_t i = 0; i < kFormFields.size(); ++i) {
        const FormField& field = kFormFields[i];
        SCOPED_TRACE(field.name);
        EXPECT_EQ(shown(field.id), distinctValue(i, field));
        EXPECT_EQ(field.member(dialog()), distinctValue(i, field));
    }
    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 5");
    EXPECT_TRUE(boxTexts().empty());
}

// A refused value still lets the list load: the buttons and the label move
// on, and nothing the user typed is overwritten, before or after the
// refused field in the exchange order.
TEST_F(ProgListTest, RefusedValueDuringLoadProgsKeepsWhatWasTyped)
{
    script().click(IDC_OPENBOARD);
    script().type(IDC_NAME, "Typed before").type(IDC_PROGNR, "77").type(IDC_FEC, "5");
    script().type(IDC_MODULATION, "300");
    script().then([](DialogWindow&) { fake().setCount(3, 7); }).click(IDC_LOADPROGS);

    run();

    EXPECT_EQ(boxTexts(), (Boxes{"Please enter an integer between 0 and 255."}));
    expectState(BoardState::Loaded);
    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 7");
    EXPECT_EQ(shown(IDC_NAME), "Typed before");
    EXPECT_EQ(shown(IDC_PROGNR), "77");
    EXPECT_EQ(shown(IDC_FEC), "5");
    EXPECT_EQ(shown(IDC_MODULATION), "300");
    ASSERT_NE(model().focus(), nullptr);
    EXPECT_EQ(model().focus()->id(), IDC_MODULATION);
}

// Close Board leaves the form and the label alone; the label keeps its text
// through a new Open Board and a failed Load Prog's, until the next
// successful one computes it again.
TEST_F(ProgListTest, CloseBoardKeepsTheFormAndTheLabelUntilTheNextLoad)
{
    queueOpenAndLoad(3, 7);
    script().type(IDC_NAME, "Kept").type(IDC_CHANNEL, "2").click(IDC_CLOSEBOARD);
    script().then([](DialogWindow& d) {
        expectState(d, BoardState::Closed);
        EXPECT_EQ(shown(d, IDC_NAME), "Kept");
        EXPECT_EQ(shown(d, IDC_CHANNEL), "2");
        EXPECT_EQ(shown(d, IDC_PROGRANGE), "1 ... 7");
    });
    script().click(IDC_OPENBOARD);
    script().then([](DialogWindow& d) { EXPECT_EQ(shown(d, IDC_PROGRANGE), "1 ... 7"); });
    script().then([](DialogWindow&) { fake().setCount(1, 4); });
    queueClickFailing(IDC_LOADPROGS, BoardCall::LoadDBProgData, DVB_ERR_STORE_UNREADABLE);
    script().then([](DialogWindow& d) { EXPECT_EQ(shown(d, IDC_PROGRANGE), "1 ... 7"); });
    script().click(IDC_LOADPROGS);

    run();

    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 4");
    EXPECT_EQ(shown(IDC_NAME), "Kept");
    EXPECT_EQ(shown(IDC_CHANNEL), "2");
    EXPECT_EQ(boxTexts(), (Boxes{"Error on DVB_LoadDBProgData"}));
}

}  // namespace
