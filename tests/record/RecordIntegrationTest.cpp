// The editor against the real board library on a temporary store: edits go
// through the list in memory into the store file and come back in a new
// start of the editor; a record survives fetch, save and fetch unchanged.

#include "tests/app/EditorDialogFixture.h"

#include "board/DvbBoard.h"
#include "res/resource.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Boxes = std::vector<std::string>;
using Fields = std::array<std::string, 24>;
constexpr int kOK = static_cast<int>(IDOK);

// The form's controls in record order, which is also the store's column order.
// clang-format off
constexpr std::array<int, 24> kRecordOrder = {
    IDC_CHANNEL, IDC_NAME, IDC_FREQUENCY, IDC_STANDARD, IDC_EXTRAINFO, IDC_PROGNR,
    IDC_TSID, IDC_NWID, IDC_SERVICEID, IDC_MODULATION, IDC_FEC, IDC_SYMBOLRATE,
    IDC_22KHZ, IDC_VERTICALPOS, IDC_PROGTYPE, IDC_VIDEOPID, IDC_AUDIOPID, IDC_PMTPID,
    IDC_TXTPID, IDC_SUBTITLINGPID, IDC_DATAPID, IDC_IPFILTER, IDC_RESERVED1, IDC_RESERVED2,
};
// clang-format on

constexpr const char* kHeader = "Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\t"
                                "Modulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\t"
                                "PMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2";

// Store fields (the name as stored, escaped).
const Fields kEntry1 = {"1", "Eins", "11727000", "1", "0", "28006", "1101", "1", "28006", "2", "3", "27500000", "0",
    "1", "1", "101", "102", "100", "104", "0", "0", "0", "0", "0"};
const Fields kEntry2 = {"2", "Zwei HD", "11362000", "2", "5", "11110", "1011", "1", "11111", "2", "3", "22000000", "1",
    "0", "1", "6110", "6120", "6100", "6130", "6140", "6150", "7", "8", "9"};
// Every width at its largest, and a name that needs escaping: a tab, a
// backslash and characters outside ASCII.
const Fields kEntry3 = {"3", "A\\tB\\\\C \xE2\x80\x94 \xC3\xBC \xF0\x9D\x84\x9E", "4294967295", "4294967295",
    "4294967295", "65535", "65535", "65535", "65535", "255", "255", "4294967295", "1", "1", "255", "65535", "65535",
    "65535", "65535", "65535", "65535", "255", "4294967295", "4294967295"};
const char* const kEntry3Name = "A\tB\\C \xE2\x80\x94 \xC3\xBC \xF0\x9D\x84\x9E";

std::string lineOf(const Fields& fields)
{
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty())
            line += '\t';
        line += field;
    }
    return line;
}

std::string storeOf(const std::vector<Fields>& entries)
{
    std::string text = std::string(kHeader) + "\n";
    for (const Fields& entry : entries)
        text += lineOf(entry) + "\n";
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void expectSameRecord(const TunProgDataTag& a, const TunProgDataTag& b)
{
    EXPECT_EQ(a.nChannel, b.nChannel);
    EXPECT_EQ(a.dwFrequency, b.dwFrequency);
    EXPECT_EQ(a.strName, b.strName);
    EXPECT_EQ(a.dwStandard, b.dwStandard);
    EXPECT_EQ(a.dwExtraInfo, b.dwExtraInfo);
    EXPECT_EQ(a.wProgNr, b.wProgNr);
    EXPECT_EQ(a.wTSID, b.wTSID);
    EXPECT_EQ(a.wNWID, b.wNWID);
    EXPECT_EQ(a.wServiceID, b.wServiceID);
    EXPECT_EQ(a.byModulation, b.byModulation);
    EXPECT_EQ(a.byFEC, b.byFEC);
    EXPECT_EQ(a.dwSymbolrate, b.dwSymbolrate);
    EXPECT_EQ(a.b22kHz, b.b22kHz);
    EXPECT_EQ(a.bVerticalPos, b.bVerticalPos);
    EXPECT_EQ(a.byProgType, b.byProgType);
    EXPECT_EQ(a.wVideoPID, b.wVideoPID);
    EXPECT_EQ(a.wAudioPID, b.wAudioPID);
    EXPECT_EQ(a.wPMTPID, b.wPMTPID);
    EXPECT_EQ(a.wTxtPID, b.wTxtPID);
    EXPECT_EQ(a.wSubtitlingPID, b.wSubtitlingPID);
    EXPECT_EQ(a.wDataPID, b.wDataPID);
    EXPECT_EQ(a.byIPFilter, b.byIPFilter);
    EXPECT_EQ(a.dwReserved1, b.dwReserved1);
    EXPECT_EQ(a.dwReserved2, b.dwReserved2);
}

// A fresh folder per test with DBDVBX_STORE naming a store in it that holds
// the three entries above. The environment is put back and the board closed
// after every test.
class StoreDialogTest : public EditorDialogFixture {
protected:
    void SetUp() override
    {
        EditorDialogFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-record-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_storePath = m_folder + "/programs.tsv";
        if (const char* old = std::getenv("DBDVBX_STORE"))
            m_savedStore = old;
        ASSERT_EQ(setenv("DBDVBX_STORE", m_storePath.c_str(), 1), 0);
        m_original = storeOf({kEntry1, kEntry2, kEntry3});
        std::ofstream(m_storePath, std::ios::binary) << m_original;
    }

    void TearDown() override
    {
        DVB_CloseBoard(nullptr);  // whatever the test left open
        if (m_savedStore)
            setenv("DBDVBX_STORE", m_savedStore->c_str(), 1);
        else
            unsetenv("DBDVBX_STORE");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        EditorDialogFixture::TearDown();
    }

    std::string storeText() const
    {
        std::ifstream in(m_storePath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Queues a check that the form shows entry, with the name as displayed.
    void queueExpectShown(const Fields& entry, const std::string& name)
    {
        script().then([entry, name](DialogWindow& d) {
            for (std::size_t i = 0; i < kRecordOrder.size(); ++i) {
                SCOPED_TRACE("store column " + std::to_string(i));
                EXPECT_EQ(shown(d, kRecordOrder[i]), i == 1 ? name : entry[i]);
            }
        });
    }

    std::string m_original;

private:
    std::string m_folder;
    std::string m_storePath;
    std::optional<std::string> m_savedStore;
};

TEST_F(StoreDialogTest, EditSurvivesSaveProgsAndANewStartOfTheEditor)
{
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS);
    script().then([](DialogWindow& d) { EXPECT_EQ(shown(d, IDC_PROGRANGE), "1 ... 3"); });
    script().type(IDC_CHANNEL, "2").click(IDC_LOAD);
    queueExpectShown(kEntry2, kEntry2[1]);
    script().type(IDC_NAME, "Zwei HD neu").type(IDC_AUDIOPID, "6121");
    script().click(IDC_SAVE).click(IDC_SAVEPROGS).click(IDC_CLOSEBOARD).click(kOK);

    ASSERT_EQ(run(), kOK);
    EXPECT_TRUE(boxTexts().empty());

    newDialog();
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS).type(IDC_CHANNEL, "2").click(IDC_LOAD);
    Fields edited = kEntry2;
    edited[1] = "Zwei HD neu";
    edited[16] = "6121";
    queueExpectShown(edited, edited[1]);
    script().click(IDC_CLOSEBOARD).click(kOK);

    ASSERT_EQ(run(), kOK);
    EXPECT_TRUE(boxTexts().empty());

    const std::string stored = storeText();
    EXPECT_EQ(stored, storeOf({kEntry1, edited, kEntry3}));
    const std::vector<std::string> before = linesOf(m_original);
    const std::vector<std::string> after = linesOf(stored);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(changed, 1);
    EXPECT_NE(before[2], after[2]);
}

TEST_F(StoreDialogTest, RecordFetchedSavedAndFetchedAgainIsIdentical)
{
    TunProgDataTag before;
    TunProgDataTag after;
    const auto fetch = [](TunProgDataTag& record) {
        int size = kTunProgDataSize;
        EXPECT_EQ(DVB_GetDBProgData(3, size, &record), DVB_OK);
    };
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS);
    script().then([&](DialogWindow&) { fetch(before); });
    script().type(IDC_CHANNEL, "3").click(IDC_LOAD);
    queueExpectShown(kEntry3, kEntry3Name);
    script().click(IDC_SAVE);
    script().then([&](DialogWindow&) { fetch(after); });
    script().click(IDC_SAVEPROGS).click(IDC_CLOSEBOARD).click(kOK);

    ASSERT_EQ(run(), kOK);

    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(before.strName, kEntry3Name);
    expectSameRecord(after, before);
    EXPECT_EQ(storeText(), m_original);
}

// The board's own codes reach the messages: a missing channel cannot be
// fetched; Save of a new channel reports the failed delete and stores it
// anyway; Append of a channel in use is refused.
TEST_F(StoreDialogTest, BoardCodesReachTheMessages)
{
    script().click(IDC_OPENBOARD).click(IDC_LOADPROGS);
    script().type(IDC_CHANNEL, "4").click(IDC_LOAD);
    script().type(IDC_NAME, "Vier").click(IDC_SAVE);
    script().type(IDC_NAME, "Other").type(IDC_CHANNEL, "4").click(IDC_LOAD);
    script().then([](DialogWindow& d) { EXPECT_EQ(shown(d, IDC_NAME), "Vier"); });
    script().key(Key::Insert);
    script().click(IDC_LOADPROGS);

    run();

    EXPECT_EQ(boxTexts(),
        (Boxes{"Error on DVB_GetDBProgData: 5", "Error on DVB_DelDBProgData: 5", "Error on DVB_SetDBProgData"}));
    // Save Prog's never ran: the reload brings back the store's three entries.
    EXPECT_EQ(shown(IDC_PROGRANGE), "1 ... 3");
    EXPECT_EQ(storeText(), m_original);
}

}  // namespace
