// Dialog data exchange over the editor's template 102, with a dialog of the
// tests' own that exchanges six of its controls: the DDX/DDV functions and
// UpdateData, not the editor's form.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/QueueScript.h"
#include "platform/classlib/AfxBackend.h"
#include "platform/classlib/CDataExchange.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DDX.h"
#include "platform/window/DialogWindow.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Exchanged in this order.
class ExchangeDialog : public CDialog {
public:
    // The controls come from the editor's template; only the exchange below belongs to the tests.
    ExchangeDialog() : CDialog(IDD_EDITOR_DIALOG) {}

    // The member types set the accepted ranges: a signed int, an unsigned UINT and a BYTE that
    // ends at 255.
    int m_nChannel = 0;
    UINT m_dwFrequency = 0;
    BYTE m_byModulation = 0;
    CString m_strName;
    int m_b22kHz = 0;
    UINT m_nVideoPID = 0;

protected:
    // Runs for both directions, with pDX carrying which one. A refusal ends the exchange at that
    // line, so this order decides which members are already copied; the tables below index fields
    // by it.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_CHANNEL, m_nChannel);
        DDX_Text(pDX, IDC_FREQUENCY, m_dwFrequency);
        DDX_Text(pDX, IDC_MODULATION, m_byModulation);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Check(pDX, IDC_22KHZ, m_b22kHz);
        DDX_Text(pDX, IDC_VIDEOPID, m_nVideoPID);
        // Gets a value but no control id, so it has to follow the DDX_Text of its own control
        // directly. It checks the member after that call has set it.
        DDV_MinMaxUInt(pDX, m_nVideoPID, 0, 65535);
    }
};

// The members as text, in exchange order, to compare whole states at once.
std::vector<std::string> members(const ExchangeDialog& dlg)
{
    // to_string promotes the BYTE to int, so 255 becomes "255" and not a single character.
    return {std::to_string(dlg.m_nChannel), std::to_string(dlg.m_dwFrequency), std::to_string(dlg.m_byModulation),
        std::string(dlg.m_strName.view()), std::to_string(dlg.m_b22kHz), std::to_string(dlg.m_nVideoPID)};
}

// Opens the dialog on the headless backend: the empty script ends its modal
// loop at once, and the model stays alive to be exchanged with.
class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend has to be in place before DoModal, which needs it to run the dialog.
        AfxSetBackend(&m_backend);
        m_dlg.DoModal();
        // The tests reach controls through this pointer without checking it, so a missing model
        // stops the test here.
        ASSERT_NE(m_dlg.model(), nullptr);
        m_backend.clearMessageBoxes();
    }
    // The global pointer is cleared while the backend still exists, because the fixture's members
    // are destroyed only after TearDown.
    void TearDown() override { AfxSetBackend(nullptr); }

    // Dereferences the lookup directly, so the id must be one of the template's controls.
    Control& control(int id) { return *m_dlg.model()->control(id); }
    // Needs six texts in exchange order. Index 4 is the check box, where "1" checks it and other
    // text clears it; this is why the loop stops at four and the last field follows separately.
    void setTexts(const std::vector<std::string>& texts)
    {
        const int ids[] = {IDC_CHANNEL, IDC_FREQUENCY, IDC_MODULATION, IDC_NAME};
        for (std::size_t i = 0; i < 4; ++i)
            control(ids[i]).setText(texts[i]);
        control(IDC_22KHZ).setChecked(texts[4] == "1");
        control(IDC_VIDEOPID).setText(texts[5]);
    }
    void setMembers(int channel, UINT frequency, BYTE modulation, const char* name, int tone, UINT video)
    {
        m_dlg.m_nChannel = channel;
        m_dlg.m_dwFrequency = frequency;
        m_dlg.m_byModulation = modulation;
        m_dlg.m_strName = name;
        m_dlg.m_b22kHz = tone;
        m_dlg.m_nVideoPID = video;
    }

    // Declared before the backend that is built from it. Members are destroyed in reverse, so the
    // dialog goes first and the script last.
    QueueScript m_script;
    HeadlessBackend m_backend{m_script};
    ExchangeDialog m_dlg;
};

TEST_F(DataExchangeTest, SavingCopiesEveryControlIntoItsMember)
{
    // These values differ from what the controls will hold, so a member that was not copied stands
    // out.
    setMembers(9, 9, 9, "old", 0, 9);
    // Blanks, a tab and a plus sign around numbers are dropped, while the name keeps its trailing
    // blanks.
    setTexts({" -17\t", "+4294967295", "255", "Tr\xC3\xA9s \xE2\x82\xAC  ", "1", "65535"});
    EXPECT_EQ(m_dlg.UpdateData(TRUE), TRUE);
    EXPECT_EQ(members(m_dlg),
        (std::vector<std::string>{"-17", "4294967295", "255", "Tr\xC3\xA9s \xE2\x82\xAC  ", "1", "65535"}));
    EXPECT_TRUE(m_backend.messageBoxes().empty());
}

TEST_F(DataExchangeTest, LoadingWritesDecimalTextAndTheCheckState)
{
    // The extremes of the int, UINT and BYTE members, where a wrong signedness or width would
    // change the text.
    setMembers(INT_MIN, UINT32_MAX, 255, "Name\twith tab", 1, 0);
    EXPECT_EQ(m_dlg.UpdateData(FALSE), TRUE);
    EXPECT_EQ(control(IDC_CHANNEL).text(), "-2147483648");
    EXPECT_EQ(control(IDC_FREQUENCY).text(), "4294967295");
    EXPECT_EQ(control(IDC_MODULATION).text(), "255");
    EXPECT_EQ(control(IDC_NAME).text(), "Name\twith tab");
    EXPECT_TRUE(control(IDC_22KHZ).checked());
    EXPECT_EQ(control(IDC_VIDEOPID).text(), "0");

    setMembers(INT_MAX, 0, 0, "", 0, 70000);  // loading never validates
    EXPECT_EQ(m_dlg.UpdateData(FALSE), TRUE);
    EXPECT_EQ(control(IDC_CHANNEL).text(), "2147483647");
    EXPECT_EQ(control(IDC_NAME).text(), "");
    EXPECT_FALSE(control(IDC_22KHZ).checked());
    EXPECT_EQ(control(IDC_VIDEOPID).text(), "70000");
    EXPECT_TRUE(m_backend.messageBoxes().empty());
}

// One bad text in one control. The field index says which members must have been copied before the
// refusal, and the id says where the focus must end up.
struct RefusalRow {
    const char* name;
    std::size_t field;  // index in exchange order
    int id;
    const char* text;
    const char* prompt;
};

TEST_F(DataExchangeTest, ARefusedValueStopsTheExchangeThereWithOnePrompt)
{
    constexpr const char* kIntPrompt = "Please enter an integer between -2147483648 and 2147483647.";
    constexpr const char* kUintPrompt = "Please enter an integer between 0 and 4294967295.";
    constexpr const char* kBytePrompt = "Please enter an integer between 0 and 255.";
    constexpr const char* kPidPrompt = "Please enter an integer between 0 and 65535.";
    const RefusalRow rows[] = {
        {"letters in an int", 0, IDC_CHANNEL, "12a", kIntPrompt},
        {"an empty int", 0, IDC_CHANNEL, "", kIntPrompt},
        {"an int too large", 0, IDC_CHANNEL, "2147483648", kIntPrompt},
        {"an int too small", 0, IDC_CHANNEL, "-2147483649", kIntPrompt},
        {"a minus on a UINT", 1, IDC_FREQUENCY, "-1", kUintPrompt},
        {"a UINT too large", 1, IDC_FREQUENCY, "4294967296", kUintPrompt},
        {"blanks only in a UINT", 1, IDC_FREQUENCY, " \t ", kUintPrompt},
        {"a BYTE too large", 2, IDC_MODULATION, "256", kBytePrompt},
        {"a minus on a BYTE", 2, IDC_MODULATION, "-1", kBytePrompt},
        {"a huge BYTE", 2, IDC_MODULATION, "99999999999999999999999", kBytePrompt},
        {"outside DDV_MinMaxUInt", 5, IDC_VIDEOPID, "65536", kPidPrompt},
    };
    // The two lists differ at all six positions, so each member's value afterwards tells whether
    // it was copied.
    const std::vector<std::string> before = {"-5", "5", "5", "before", "0", "5"};
    const std::vector<std::string> typed = {"123", "4000000000", "200", "after", "1", "8191"};
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Must stay equal to the list named before, which is compared as text further down.
        setMembers(-5, 5, 5, "before", 0, 5);
        std::vector<std::string> texts = typed;
        texts[row.field] = row.text;
        if (row.field < 5)
            texts[5] = "70000";  // refused as well: a second prompt would show that the exchange went on
        setTexts(texts);
        // Puts the focus outside the exchanged controls, so finding it in the refused one later
        // shows that the refusal moved it.
        m_dlg.model()->setFocus(&control(IDOK));
        m_backend.clearMessageBoxes();

        EXPECT_EQ(m_dlg.UpdateData(TRUE), FALSE);

        // Must stop on failure, since the next lines read element 0.
        ASSERT_EQ(m_backend.messageBoxes().size(), 1u);
        EXPECT_EQ(m_backend.messageBoxes()[0].text, row.prompt);
        EXPECT_EQ(m_backend.messageBoxes()[0].caption, AfxGetAppName());
        const std::vector<std::string> after = members(m_dlg);
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE("member " + std::to_string(i));
            // For a bad BYTE, field 2, members 0 and 1 must read "123" and "4000000000", while
            // members 2 to 5 keep "5", "before", "0" and "5".
            if (i < row.field) {
                EXPECT_EQ(after[i], typed[i]) << "a member before the refused one was not copied";
            } else if (i > row.field) {
                EXPECT_EQ(after[i], before[i]) << "a member after the refused one was touched";
            } else if (row.field != 5) {
                // (DDV_MinMaxUInt checks a member that DDX_Text has already set.)
                EXPECT_EQ(after[i], before[i]) << "the refused value was stored, saturated or wrapped";
            }
        }
        // The focus goes into the refused control with its whole text selected.
        Control& refused = control(row.id);
        EXPECT_EQ(m_dlg.model()->focus(), &refused);
        EXPECT_EQ(refused.selectionStart(), 0u);
        // The end is the text's size in bytes, so an empty refused text gives the selection 0 to
        // 0.
        EXPECT_EQ(refused.selectionEnd(), refused.text().size());
        EXPECT_EQ(refused.text(), row.text) << "the refused text must stay for correcting";
    }
}

TEST_F(DataExchangeTest, ARefusalDoesNotCarryOverToTheNextExchange)
{
    // The "x" stops the exchange at the first field. The other texts are valid, so correcting that
    // one field is enough for the second attempt.
    setTexts({"x", "1", "2", "n", "0", "3"});
    EXPECT_EQ(m_dlg.UpdateData(TRUE), FALSE);
    control(IDC_CHANNEL).setText("4");
    EXPECT_EQ(m_dlg.UpdateData(TRUE), TRUE);
    EXPECT_EQ(members(m_dlg), (std::vector<std::string>{"4", "1", "2", "n", "0", "3"}));
    // The one box is from the first attempt; the successful one added none.
    EXPECT_EQ(m_backend.messageBoxes().size(), 1u);
}

}  // namespace
