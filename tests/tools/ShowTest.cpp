// quorvel-store show.

#include "ToolTest.h"

#include "res/EditorResources.h"

#include <sstream>

namespace {

// An alias of the fixture that adds nothing, so gtest groups these tests under their own name
// while each still gets a fresh folder.
class ShowTest : public ToolTest {};

TEST_F(ShowTest, AllFieldsWithTheirMeanings)
{
    TunProgDataTag e = satellite(7, "Das Erste HD");
    // satellite() leaves these six fields unset. Distinct values here make a swapped or dropped
    // line change the output.
    e.dwExtraInfo = 4;
    e.wSubtitlingPID = 5105;
    e.wDataPID = 5106;
    e.byIPFilter = 3;
    e.dwReserved1 = 11;
    e.dwReserved2 = 12;
    // Channel 1 comes first in the store, so show has to find entry 7 by its number.
    writeStore({satellite(1, "One"), e});
    ToolResult result = run({"show", "7"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Prog-Nr and Service-ID are both 10300 + 7, and Prog-Type 25 is the builder's 0x19 in
    // decimal.
    EXPECT_EQ(result.out,
        "Channel: 7\n"
        "Name: Das Erste HD\n"
        "Frequency: 11494000 kHz\n"
        "Standard: 6 (DVB-S2)\n"
        "Extra-Info: 4\n"
        "Prog-Nr: 10307\n"
        "TS-ID: 1019\n"
        "NW-ID: 1\n"
        "Service-ID: 10307\n"
        "Modulation: 9 (8PSK)\n"
        "FEC outer/inner: 2 (2/3)\n"
        "22 kHz: 0 (off: low band)\n"
        "Vertical Pos: 0 (horizontal)\n"
        "Symbolrate: 22000000 symbols/s\n"
        "Prog-Type: 25 (H.264 HD TV)\n"
        "Video-PID: 5101\n"
        "Audio-PID: 5102\n"
        "PMT-PID: 5100\n"
        "Txt-PID: 5104\n"
        "Subtitling-PID: 5105\n"
        "Data-PID: 5106\n"
        "IP-Filter: 3\n"
        "Reserved 1: 11\n"
        "Reserved 2: 12\n");
}

TEST_F(ShowTest, LabelsAreTheDialogsInItsOrder)
{
    writeStore({terrestrial(3, "ZDF")});
    ToolResult result = run({"show", "3"});
    ASSERT_EQ(result.status, 0) << result.err;

    std::vector<std::string> shown;
    std::istringstream lines(result.out);
    // Cuts at the first ": ", so "22 kHz: 0 (off: low band)" yields "22 kHz" although a second one
    // follows.
    for (std::string line; std::getline(lines, line);)
        shown.push_back(line.substr(0, line.find(": ")));

    std::vector<std::string> dialog;  // the field labels, without their colons
    for (const ControlTemplate& control : kEditorDialog.controls) {
        std::string_view text = control.text;
        bool label = control.kind == ControlKind::Static || control.kind == ControlKind::CheckBox;
        if (label && text.ends_with(':'))
            dialog.emplace_back(text.substr(0, text.find_last_not_of(':') + 1));
    }
    EXPECT_EQ(shown, dialog);
    // Pins the number of labels, since the comparison above would also hold if both sides lost the
    // same field.
    EXPECT_EQ(shown.size(), 24u);
}

TEST_F(ShowTest, AMissingChannelIsRefusedAndABadNumberIsAUsageError)
{
    writeStore({cable(2, "Two")});
    ToolResult missing = run({"show", "3"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quorvel-store: no entry has channel 3\n");
    // Zero, a negative, a word, trailing text, a number beyond int and an empty argument. Channel
    // 2 exists, so reading "2x" as 2 would succeed and fail this test.
    for (std::string bad : {"0", "-1", "x", "2x", "99999999999", ""}) {
        ToolResult result = run({"show", bad});
        EXPECT_EQ(result.status, 2) << bad;
        EXPECT_NE(result.err.find("(try 'quorvel-store show --help')"), std::string::npos) << result.err;
    }
    EXPECT_EQ(run({"show"}).status, 2);
}

}  // namespace
