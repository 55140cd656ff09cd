// The form <-> record conversions over all 24 fields: what the user types,
// what the record handed to DVB_SetDBProgData holds, and what the form shows
// when that record comes back through Load.

#include "tests/app/EditorFields.h"
#include "tests/app/FakeBoardDialogTest.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Serves the numeric fields. The sign is kept, so a channel of -1 gives "-1", while an unsigned
// field with all 32 bits set gives "4294967295".
template <class T>
std::string str(T value)
{
    return std::to_string(+value);  // + widens BYTE to a number
}

// Serves the name field. For a CString argument a plain function wins over the template above, so
// the name is compared byte for byte and not as a number.
std::string str(const CString& value)
{
    return std::string(value.view());
}

using R = const TunProgDataTag&;

// One field in one pass. The expected values are texts of their own because the round trip tidies
// the input: " 7\t" is stored and shown as "7", "+3" as "3" and "006" as "6".
struct ConversionRow {
    // Selects the test instance that uses the row. Each pass has to name all 24 controls once,
    // which the test checks before it runs the script.
    int pass;
    int id;
    const char* typed;
    const char* stored;  // the record field as a decimal number (or the name)
    const char* shown;   // the text after Load; "1"/"0" for check boxes
    // Reads the one record member that belongs to the control. The rows use lambdas without
    // captures, since only those convert to a plain function pointer.
    std::string (*field)(R);
};

// Mixes a tab with UTF-8 sequences of two, three and four bytes, so a conversion that drops
// control characters or cuts inside a sequence would change the text.
constexpr const char* kUtf8Name = "Das Erste\tHD \xE2\x80\x94 \xC3\xBC \xF0\x9D\x84\x9E";

// Pass 1: the extremes of every width and sign. Pass 2: a different value in
// every field, so that two fields swapped would show. Pass 3: the smallest.
const ConversionRow kRows[] = {
    {1, IDC_CHANNEL, "-1", "-1", "-1", [](R r) { return str(r.nChannel); }},
    {1, IDC_NAME, kUtf8Name, kUtf8Name, kUtf8Name, [](R r) { return str(r.strName); }},
    {1, IDC_FREQUENCY, "4294967295", "4294967295", "4294967295", [](R r) { return str(r.dwFrequency); }},
    {1, IDC_STANDARD, "4294967295", "4294967295", "4294967295", [](R r) { return str(r.dwStandard); }},
    {1, IDC_EXTRAINFO, "4294967295", "4294967295", "4294967295", [](R r) { return str(r.dwExtraInfo); }},
    {1, IDC_PROGNR, "65535", "65535", "65535", [](R r) { return str(r.wProgNr); }},
    {1, IDC_TSID, "65535", "65535", "65535", [](R r) { return str(r.wTSID); }},
    {1, IDC_NWID, "65535", "65535", "65535", [](R r) { return str(r.wNWID); }},
    {1, IDC_SERVICEID, "65535", "65535", "65535", [](R r) { return str(r.wServiceID); }},
    {1, IDC_MODULATION, "255", "255", "255", [](R r) { return str(r.byModulation); }},
    {1, IDC_FEC, "255", "255", "255", [](R r) { return str(r.byFEC); }},
    {1, IDC_SYMBOLRATE, "4294967295", "4294967295", "4294967295", [](R r) { return str(r.dwSymbolrate); }},
    {1, IDC_22KHZ, "1", "1", "1", [](R r) { return str(r.b22kHz); }},
    {1, IDC_VERTICALPOS, "1", "1", "1", [](R r) { return str(r.bVerticalPos); }},
    {1, IDC_PROGTYPE, "255", "255", "255", [](R r) { return str(r.byProgType); }},
    {1, IDC_VIDEOPID, "65535", "65535", "65535", [](R r) { return str(r.wVideoPID); }},
    {1, IDC_AUDIOPID, "65535", "65535", "65535", [](R r) { return str(r.wAudioPID); }},
    {1, IDC_PMTPID, "65535", "65535", "65535", [](R r) { return str(r.wPMTPID); }},
    {1, IDC_TXTPID, "65535", "65535", "65535", [](R r) { return str(r.wTxtPID); }},
    {1, IDC_SUBTITLINGPID, "65535", "65535", "65535", [](R r) { return str(r.wSubtitlingPID); }},
    {1, IDC_DATAPID, "65535", "65535", "65535", [](R r) { return str(r.wDataPID); }},
    {1, IDC_IPFILTER, "255", "255", "255", [](R r) { return str(r.byIPFilter); }},
    {1, IDC_RESERVED1, "4294967295", "4294967295", "4294967295", [](R r) { return str(r.dwReserved1); }},
    {1, IDC_RESERVED2, "4294967295", "4294967295", "4294967295", [](R r) { return str(r.dwReserved2); }},

    {2, IDC_CHANNEL, " 7\t", "7", "7", [](R r) { return str(r.nChannel); }},
    {2, IDC_NAME, "Zwei", "Zwei", "Zwei", [](R r) { return str(r.strName); }},
    {2, IDC_FREQUENCY, "11727000", "11727000", "11727000", [](R r) { return str(r.dwFrequency); }},
    {2, IDC_STANDARD, "2", "2", "2", [](R r) { return str(r.dwStandard); }},
    {2, IDC_EXTRAINFO, "+3", "3", "3", [](R r) { return str(r.dwExtraInfo); }},
    {2, IDC_PROGNR, "28006", "28006", "28006", [](R r) { return str(r.wProgNr); }},
    {2, IDC_TSID, "1101", "1101", "1101", [](R r) { return str(r.wTSID); }},
    {2, IDC_NWID, "4", "4", "4", [](R r) { return str(r.wNWID); }},
    {2, IDC_SERVICEID, "28007", "28007", "28007", [](R r) { return str(r.wServiceID); }},
    {2, IDC_MODULATION, "5", "5", "5", [](R r) { return str(r.byModulation); }},
    {2, IDC_FEC, "006", "6", "6", [](R r) { return str(r.byFEC); }},
    {2, IDC_SYMBOLRATE, "27500000", "27500000", "27500000", [](R r) { return str(r.dwSymbolrate); }},
    {2, IDC_22KHZ, "1", "1", "1", [](R r) { return str(r.b22kHz); }},
    {2, IDC_VERTICALPOS, "0", "0", "0", [](R r) { return str(r.bVerticalPos); }},
    {2, IDC_PROGTYPE, "8", "8", "8", [](R r) { return str(r.byProgType); }},
    {2, IDC_VIDEOPID, "6110", "6110", "6110", [](R r) { return str(r.wVideoPID); }},
    {2, IDC_AUDIOPID, "6120", "6120", "6120", [](R r) { return str(r.wAudioPID); }},
    {2, IDC_PMTPID, "6100", "6100", "6100", [](R r) { return str(r.wPMTPID); }},
    {2, IDC_TXTPID, "6130", "6130", "6130", [](R r) { return str(r.wTxtPID); }},
    {2, IDC_SUBTITLINGPID, "6140", "6140", "6140", [](R r) { return str(r.wSubtitlingPID); }},
    {2, IDC_DATAPID, "6150", "6150", "6150", [](R r) { return str(r.wDataPID); }},
    {2, IDC_IPFILTER, "9", "9", "9", [](R r) { return str(r.byIPFilter); }},
    {2, IDC_RESERVED1, "10", "10", "10", [](R r) { return str(r.dwReserved1); }},
    {2, IDC_RESERVED2, "11", "11", "11", [](R r) { return str(r.dwReserved2); }},

    {3, IDC_CHANNEL, "-2147483648", "-2147483648", "-2147483648", [](R r) { return str(r.nChannel); }},
    {3, IDC_NAME, "", "", "", [](R r) { return str(r.strName); }},
    {3, IDC_FREQUENCY, "0", "0", "0", [](R r) { return str(r.dwFrequency); }},
    {3, IDC_STANDARD, "0", "0", "0", [](R r) { return str(r.dwStandard); }},
    {3, IDC_EXTRAINFO, "0", "0", "0", [](R r) { return str(r.dwExtraInfo); }},
    {3, IDC_PROGNR, "0", "0", "0", [](R r) { return str(r.wProgNr); }},
    {3, IDC_TSID, "0", "0", "0", [](R r) { return str(r.wTSID); }},
    {3, IDC_NWID, "0", "0", "0", [](R r) { return str(r.wNWID); }},
    {3, IDC_SERVICEID, "0", "0", "0", [](R r) { return str(r.wServiceID); }},
    {3, IDC_MODULATION, "0", "0", "0", [](R r) { return str(r.byModulation); }},
    {3, IDC_FEC, "0", "0", "0", [](R r) { return str(r.byFEC); }},
    {3, IDC_SYMBOLRATE, "0", "0", "0", [](R r) { return str(r.dwSymbolrate); }},
    {3, IDC_22KHZ, "0", "0", "0", [](R r) { return str(r.b22kHz); }},
    {3, IDC_VERTICALPOS, "0", "0", "0", [](R r) { return str(r.bVerticalPos); }},
    {3, IDC_PROGTYPE, "0", "0", "0", [](R r) { return str(r.byProgType); }},
    {3, IDC_VIDEOPID, "0", "0", "0", [](R r) { return str(r.wVideoPID); }},
    {3, IDC_AUDIOPID, "0", "0", "0", [](R r) { return str(r.wAudioPID); }},
    {3, IDC_PMTPID, "0", "0", "0", [](R r) { return str(r.wPMTPID); }},
    {3, IDC_TXTPID, "0", "0", "0", [](R r) { return str(r.wTxtPID); }},
    {3, IDC_SUBTITLINGPID, "0", "0", "0", [](R r) { return str(r.wSubtitlingPID); }},
    {3, IDC_DATAPID, "0", "0", "0", [](R r) { return str(r.wDataPID); }},
    {3, IDC_IPFILTER, "0", "0", "0", [](R r) { return str(r.byIPFilter); }},
    {3, IDC_RESERVED1, "0", "0", "0", [](R r) { return str(r.dwReserved1); }},
    {3, IDC_RESERVED2, "0", "0", "0", [](R r) { return str(r.dwReserved2); }},
};

// Collects the rows of one pass in table order. The pointers lead into the static table, so they
// stay valid after the return. An unknown pass gives an empty list, which the size check in the
// test then rejects.
std::vector<const ConversionRow*> rowsOf(int pass)
{
    std::vector<const ConversionRow*> rows;
    for (const ConversionRow& row : kRows) {
        if (row.pass == pass)
            rows.push_back(&row);
    }
    return rows;
}

// The rows carry no name, so the control number and the typed text tell which of the 24 turns of
// the loop failed.
std::string traceOf(const ConversionRow& row)
{
    return "control " + std::to_string(row.id) + " typed \"" + row.typed + "\"";
}

// The parameter is the pass number, so every pass is a test of its own with its own form and
// script.
class RecordConversionTest : public FakeBoardDialogTest, public ::testing::WithParamInterface<int> {};

// Sends one pass through the form twice: typed values go out through Save, and the record logged
// there comes back through Load. The queue calls only build the script; nothing reaches the dialog
// or the board until run().
TEST_P(RecordConversionTest, TypedValuesReachTheRecordAndComeBackThroughLoad)
{
    const std::vector<const ConversionRow*> rows = rowsOf(GetParam());
    // The set drops duplicates, so 24 rows with only 23 ids mean that one field appears twice and
    // another is missing.
    std::set<int> ids;
    for (const ConversionRow* row : rows)
        ids.insert(row->id);
    ASSERT_EQ(rows.size(), 24u);
    ASSERT_EQ(ids.size(), 24u) << "a field twice in one pass";

    queueOpenAndLoad();
    for (const ConversionRow* row : rows)
        queueSet(row->id, row->typed);
    // Save deletes first and stores second, so the store is the last logged call when the next
    // step takes its record. A step that calls the board in between would hand Load the wrong
    // record.
    script().click(IDC_SAVE);
    // The board hands the stored record back; the form first shows other
    // values, so that Load has to replace every one of them.
    script().then([](DialogWindow&) { fake().setRecord(fake().calls().back().record); });
    for (std::size_t i = 0; i < kFormFields.size(); ++i)
        queueSet(kFormFields[i].id, distinctValue(i, kFormFields[i]));
    // Without the values typed just before, the form would still hold the input from the first
    // round, and a Load that skipped a field could go unnoticed.
    script().click(IDC_LOAD);

    run();

    EXPECT_TRUE(boxTexts().empty());
    const std::vector<LoggedCall>& calls = fake().calls();
    // Opening and loading make three calls (open, load, count), Save adds delete and store, and
    // Load adds one fetch: 3 + 2 + 1 = 6. So the store is at index 4 and the fetch at index 5. The
    // assertion also keeps those two accesses inside the log.
    ASSERT_EQ(calls.size(), 6u);
    const LoggedCall& set = calls[4];
    ASSERT_EQ(set.call, BoardCall::SetDBProgData);
    EXPECT_EQ(set.size, 68);
    const LoggedCall& get = calls[5];
    ASSERT_EQ(get.call, BoardCall::GetDBProgData);
    EXPECT_EQ(get.size, 68);
    // Load has to ask for the channel typed in the second round, not the one in the stored record.
    // The check takes the last entry of kFormFields to be the channel control, so reordering that
    // list breaks it.
    EXPECT_EQ(get.channel, std::stoi(distinctValue(kFormFields.size() - 1, kFormFields.back())));

    for (const ConversionRow* row : rows) {
        SCOPED_TRACE(traceOf(*row));
        // Checks the way out, from form to record, on the logged copy; the next line checks the
        // way back. In pass 2 two swapped members fail here, because no two fields of that pass
        // share a value.
        EXPECT_EQ(row->field(set.record), row->stored);
        EXPECT_EQ(shown(row->id), row->shown);
    }
}

// Gives each instance a readable suffix. GoogleTest requires these names to be unique, so a fourth
// pass needs a case of its own or it would also be called "Smallest".
std::string passName(const ::testing::TestParamInfo<int>& pass)
{
    switch (pass.param) {
    case 1:
        return "Extremes";
    case 2:
        return "Distinct";
    default:
        return "Smallest";
    }
}

// The numbers must match the pass column of the table; rows of a pass not listed here would never
// run.
INSTANTIATE_TEST_SUITE_P(Passes, RecordConversionTest, ::testing::Values(1, 2, 3), passName);

using ChannelBitsTest = FakeBoardDialogTest;

// Looks at the bits and not at the decimal text: the typed "-1" has to fill the whole signed
// channel.
TEST_F(ChannelBitsTest, MinusOneSetsAllThirtyTwoBitsOfTheChannel)
{
    queueOpenAndLoad();
    script().type(IDC_CHANNEL, "-1").click(IDC_SAVE);

    run();

    // Also makes sure the log is not empty before back() is used. Save stores after it deletes, so
    // the last call is the store.
    ASSERT_EQ(fake().count(BoardCall::SetDBProgData), 1);
    const TunProgDataTag& record = fake().calls().back().record;
    // Conversion to unsigned works modulo 2^32, so -1 becomes 4294967295, which is 0xFFFFFFFF.
    EXPECT_EQ(static_cast<std::uint32_t>(record.nChannel), 0xFFFFFFFFu);
    EXPECT_EQ(fake().calls().back().channel, -1);
}

}  // namespace
