// quorvel-store check: errors and warnings.

#include "ToolTest.h"

#include <filesystem>
#include <functional>

namespace {

// Runs the check subcommand on stores and channel files and pins its exit status, the wording of
// its findings and its closing summary. The tests put their input in place with writeStore or
// writeFile, then call run and read status, out and err from the result. Warnings leave the status
// at 0, while errors make it 1. One table of names serves the last two tests and ties check to
// export: a name that check refuses must also stop an export, and a name it accepts must survive
// export and import.
class CheckTest : public ToolTest {};

struct WarningCase {
    std::string_view what;
    // Takes the entry by reference, so a case can alter one field or, as "tone off cable" does,
    // replace the whole entry.
    std::function<void(TunProgDataTag&)> change;  // applied to channel 2
    std::string_view warning;                     // "" for none
};

// The cases sit on both sides of a limit where there is one: PID 8191 passes and 8192 warns. With
// the 22 kHz tone off, 11494000 kHz passes and 11700000 kHz already warns, and a cable entry at
// 12000000 kHz is exempt from that rule.
TEST_F(CheckTest, WarningsAsATable)
{
    // clang-format off
    const std::vector<WarningCase> cases = {
        {"clean",          [](TunProgDataTag&) {},                                         ""},
        {"same triple",    [](TunProgDataTag& e) { e.wServiceID = 10301; },                 "channel 2: warning: the same (NW-ID, TS-ID, Service-ID) (1, 1019, 10301) as channel 1"},
        {"zero ids",       [](TunProgDataTag& e) { e.wServiceID = 10301; e.wNWID = 0; e.wTSID = 0; }, ""},
        {"pid too big",    [](TunProgDataTag& e) { e.wTxtPID = 8192; },                     "channel 2: warning: Txt-PID 8192 is above 8191"},
        {"pid 8191",       [](TunProgDataTag& e) { e.wDataPID = 8191; },                    ""},
        {"pid twice",      [](TunProgDataTag& e) { e.wAudioPID = e.wVideoPID; },            "channel 2: warning: PID 5101 is both Video-PID and Audio-PID"},
        {"tone off high",  [](TunProgDataTag& e) { e.dwFrequency = 11700000; },             "channel 2: warning: 22 kHz is off at 11700000 kHz"},
        {"tone on low",    [](TunProgDataTag& e) { e.b22kHz = 1; },                         "channel 2: warning: 22 kHz is on at 11494000 kHz"},
        {"tone on high",   [](TunProgDataTag& e) { e.dwFrequency = 12188000; e.b22kHz = 1; }, ""},
        {"tone off cable", [](TunProgDataTag& e) { e = cable(2, "C"); e.dwFrequency = 12000000; }, ""},
        {"standard",       [](TunProgDataTag& e) { e.dwStandard = 77; },                    "channel 2: warning: Standard 77 is no known delivery system"},
        {"modulation",     [](TunProgDataTag& e) { e.byModulation = 200; },                 "channel 2: warning: Modulation 200 is no known modulation"},
        {"fec",            [](TunProgDataTag& e) { e.byFEC = 99; },                         "channel 2: warning: FEC outer/inner 99 is no known code rate"},
        {"prog-type",      [](TunProgDataTag& e) { e.byProgType = 0; },                     "channel 2: warning: Prog-Type 0 is no known service type"},
    };
    // clang-format on
    for (const WarningCase& c : cases) {
        // Built afresh for each case, so one case's change cannot leak into the next.
        TunProgDataTag second = satellite(2, "Two");
        c.change(second);
        writeStore({satellite(1, "One"), second});
        ToolResult result = run({"check"});
        // A warning alone must not fail the command, so the status is 0 for the cases with a
        // warning as well.
        EXPECT_EQ(result.status, 0) << c.what << '\n' << result.err;
        if (c.warning.empty()) {
            // The whole output is compared here, so a stray warning on a good entry fails the
            // case.
            EXPECT_EQ(result.out, "store: 2 entries, no errors, 0 warnings\n") << c.what;
        } else {
            // The expected warning must open the output and the summary must count exactly 1, so a
            // change that sets off a second warning fails too.
            EXPECT_TRUE(result.out.starts_with(c.warning)) << c.what << '\n' << result.out;
            EXPECT_TRUE(result.out.ends_with("store: 2 entries, no errors, 1 warning\n")) << c.what << '\n'
                                                                                          << result.out;
        }
    }
}

TEST_F(CheckTest, AChannelFilesWarningsCarryItsLines)
{
    // The second line repeats the first one's 28006:1:1079, which check reports in the order
    // NW-ID, TS-ID, Service-ID as (1, 1079, 28006). It also uses 110 for both video and audio, so
    // this one line earns two warnings.
    writeFile(path("dup.conf"),
        "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:28006:1:1079:0\n"
        "ZDF again:11953:HC34M2S0:S19.2E:27500:110=2:110=deu@3:130:0:28006:1:1079:0\n");
    ToolResult result = run({"check", "dup.conf"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(
        result.out.find(
            "dup.conf:2: warning: channel 2: the same (NW-ID, TS-ID, Service-ID) (1, 1079, 28006) as channel 1\n"),
        std::string::npos)
        << result.out;
    EXPECT_NE(
        result.out.find("dup.conf:2: warning: channel 2: PID 110 is both Video-PID and Audio-PID\n"), std::string::npos)
        << result.out;
    // No --format was given, yet the summary names vdr: check works out the format of a channel
    // file by itself.
    EXPECT_TRUE(result.out.ends_with("dup.conf: 2 entries (vdr), no errors, 2 warnings\n")) << result.out;
}

TEST_F(CheckTest, ErrorsAreFileLineMessageWithStatusOne)
{
    writeFile(path("bad.conf"),
        "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:28006:1:1079:0\n"
        "Broken:11953:HC34\n"
        "3sat:11953:HC34M2S0:S19.2E:27500:210=2:220=deu@3:230:0:28007:1:1079:0\n"
        "Also broken\n");
    ToolResult result = run({"check", "bad.conf"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("bad.conf:2: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("bad.conf:4: "), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("bad.conf: 2 errors\n")) << result.out;

    writeFile(storePath(), "not a store\n");
    ToolResult store = run({"check"});
    // The same damaged store makes list exit with 4. For check a bad store is a finding, so the
    // status is 1, with the load failure on err and the line's own message on out.
    EXPECT_EQ(store.status, 1);
    EXPECT_NE(store.err.find("(code 11)"), std::string::npos) << store.err;
    EXPECT_TRUE(store.out.starts_with(storePath() + ":1: not the store's header row")) << store.out;
}

TEST_F(CheckTest, AStoreErrorNamesThePathTheLineAndWhy)
{
    writeStore({cable(2, "Two"), cable(5, "Five"), cable(9, "Nine")});
    std::string text = readFile(storePath());
    // Line 3 is channel 5's: its Frequency field becomes "12x".
    const std::size_t frequency = text.find("\n5\tFive\t") + 8;
    // The 8 added above is the length of the search text (newline, 5, tab, Five, tab), so the
    // offset is the first character of the Frequency field. The replacement stops before the next
    // tab, which keeps the number of fields intact and makes the bad number the sole error.
    text.replace(frequency, text.find('\t', frequency) - frequency, "12x");
    writeFile(storePath(), text);
    ToolResult result = run({"check"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
        storePath() + ":3: field Frequency: '12x' is not a number from 0 to 4294967295\n" + storePath()
            + ": 1 error\n");
}

}  // namespace

namespace {

// Names a store can hold that no channel file can, as our import would
// refuse the file; and their neighbours that every format can hold.
struct NameCase {
    // Owns its bytes because the two long names are built at run time.
    std::string name;
    std::string_view error;  // after "channel N: "; empty when none
};

std::vector<NameCase> nameCases()
{
    // The refused names break one of three rules: no control bytes, valid UTF-8, and at most 64512
    // bytes. Tab is a control byte that is allowed. The lengths 70000 and 60000 lie on either side
    // of the limit.
    return {
        {"\x1b[31mRed", "the name holds control byte 27, which a channel file cannot"},
        {"Caf\xe9", "the name is not valid UTF-8, which a channel file must be"},
        {"Over\xc0\xaflong", "the name is not valid UTF-8, which a channel file must be"},
        {"Bell\x07", "the name holds control byte 7, which a channel file cannot"},
        {"Del\x7f", "the name holds control byte 127, which a channel file cannot"},
        {std::string(70'000, 'x'), "the name is longer than 64512 bytes, too long for a channel file's line"},
        {"Caf\xc3\xa9", ""},
        {"Next\xc2\x85Line", ""},  // C1 U+0085: valid UTF-8, escaped when shown
        {"Bidi \xe2\x80\xae", ""},
        {"Tab\there", ""},
        {std::string(60'000, 'y'), ""},
    };
}

}  // namespace

TEST_F(CheckTest, ANameNoChannelFileCanHoldIsAnErrorNamingItsChannel)
{
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.error.empty() ? "fine" : c.error);
        // The tested name goes to channel 4 although it is the second entry, so a message that
        // gave the position instead of the channel number would be caught.
        writeStore({satellite(1, "ZDF"), satellite(4, c.name)});
        const ToolResult result = run({"check"});
        if (c.error.empty()) {
            EXPECT_EQ(result.status, 0) << result.out;
            EXPECT_NE(result.out.find("no errors"), std::string::npos) << result.out;
            continue;
        }
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_TRUE(result.out.starts_with("channel 4: " + std::string(c.error) + "\n")) << result.out;
        // The text stops after the comma because the number of warnings does not matter here.
        EXPECT_NE(result.out.find("store: 2 entries, 1 error, "), std::string::npos) << result.out;
    }
}

// Goes through every name in each of the three export formats, so check and the exporters cannot
// drift apart on what a channel file can hold.
TEST_F(CheckTest, WhatCheckAcceptsEveryFormatExportsAndImportsBackAndWhatItRefusesNoneExports)
{
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.error.empty() ? "fine" : c.error);
        for (const std::string format : {"vdr", "dvbv5", "zap"}) {
            SCOPED_TRACE(format);
            // An accepted name leaves the store path at back.tsv, so it has to be set back before
            // the next format writes its source store.
            setStorePath(path("programs.tsv"));
            // Two entries carry the name so that a refused export has to report both channels, not
            // just the first it meets.
            writeStore({satellite(1, "ZDF"), satellite(4, c.name), satellite(5, c.name)});
            // A file left by the previous round would make the check for a missing output fail, or
            // be imported in place of a new one.
            std::filesystem::remove(path("out.conf"));
            const ToolResult exported = run({"export", "--format", format, "-o", "out.conf"});
            if (!c.error.empty()) {
                EXPECT_EQ(exported.status, 1);
                EXPECT_EQ(exported.err,
                    "quorvel-store: channel 4: " + std::string(c.error) + "\nquorvel-store: channel 5: "
                        + std::string(c.error) + "\nquorvel-store: nothing was exported\n");
                // One bad name stops the whole export: channel 1 is fine, but no file with it
                // alone may appear.
                EXPECT_FALSE(std::filesystem::exists(path("out.conf")));
                continue;
            }
            // Stops the test here, since the import below needs the exported file.
            ASSERT_EQ(exported.status, 0) << exported.err;
            setStorePath(path("back.tsv"));
            // The import must start without a store, or entries from the previous format would mix
            // with the new ones.
            std::filesystem::remove(path("back.tsv"));
            const ToolResult imported = run({"import", "out.conf"});
            EXPECT_EQ(imported.status, 0) << imported.err;
            // And the names came back as they were.
            EXPECT_EQ(run({"export", "--format", format}).out, readFile(path("out.conf")));
        }
    }
}
