// quorvel-store delete, move, renumber, sort and duplicates, on real stores.

#include "ToolTest.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Drives the store-changing commands through run() on a store written to disk and compares what
// the next command sees. A typical test plants entries, runs one command, checks its exit status,
// then reads the result back through layout(), which itself runs the tool's list command; a fault
// in list therefore shows up here too. Tests of refusals compare the file's bytes instead, since
// layout() shows only numbers and names. Two parameterized fixtures build on this class, one for
// successful moves and one for commands that must leave the file alone.
class ReshapeTest : public ToolTest {
protected:
    // The store's entries as "channel name" pairs: "1 A, 2 B".
    std::string layout() const
    {
        ToolResult listed = run({"list", "--tsv"});
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_EQ(listed.status, 0) << listed.err;
        std::istringstream lines(listed.out);
        std::string line;
        std::getline(lines, line);  // the headings
        std::string text;
        while (std::getline(lines, line)) {
            // Only the first two cells are taken. Splitting at tabs is sound because list --tsv
            // writes a tab inside a name as an escape.
            std::istringstream cells(line);
            std::string channel;
            std::string name;
            std::getline(cells, channel, '\t');
            std::getline(cells, name, '\t');
            if (!text.empty())
                text += ", ";
            text += channel;
            text += ' ';
            text += name;
        }
        return text;
    }

    // Satellite entries of the given numbers, named A, B, C ... in order.
    void writeNumbered(const std::vector<int>& channels) const
    {
        std::vector<TunProgDataTag> entries;
        entries.reserve(channels.size());
        // Letters follow the position in the vector, not the channel: {3, 4, 10, 200} gives 3 A, 4
        // B, 10 C, 200 D. After a command the letter thus tells which original entry ended up
        // where. More than 26 entries would run past 'Z'.
        char name = 'A';
        for (int channel : channels)
            entries.push_back(satellite(channel, std::string(1, name++)));
        writeStore(entries);
    }
};

// One move on a store from writeNumbered(): args is what follows "move", and expected is the whole
// layout() afterwards, so entries that should have stayed put are checked as well.
struct MoveCase {
    const char* what;
    std::vector<int> channels;
    std::vector<std::string> args;
    std::string expected;
};

// GoogleTest finds this overload by the argument's namespace and prints the description for a
// failing case instead of the struct's raw bytes. The test names use the index because they may
// not contain spaces.
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.what;
}

// WithParamInterface rather than TestWithParam, because the fixture already inherits the test base
// class through ReshapeTest.
class MoveTest : public ReshapeTest, public ::testing::WithParamInterface<MoveCase> {};

// Moving 6 to 2 with --shift in {1, 2, 3, 5, 6}: E takes 2, B goes to 3 and C to 4, which was
// free, so D keeps 5. The number the moved entry leaves counts as a gap too: moving 4 to 1 in {1,
// 2, 3, 4} ends the shift at 4.
TEST_P(MoveTest, GivesTheEntryItsNumberAndShiftsOnlyUpToTheNextGap)
{
    const MoveCase& c = GetParam();
    writeNumbered(c.channels);
    std::vector<std::string> args = {"move"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolResult result = run(args);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(layout(), c.expected) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MoveTest, ::testing::Values(
    MoveCase{"to a free number",            {1, 2, 3},       {"3", "7"},             "1 A, 2 B, 7 C"},
    MoveCase{"shift onto a free number",    {1, 2, 5},       {"--shift", "5", "3"},  "1 A, 2 B, 3 C"},
    MoveCase{"shift into a gap",            {1, 2, 3, 5, 6}, {"--shift", "6", "2"},  "1 A, 2 E, 3 B, 4 C, 5 D"},
    MoveCase{"shift stops at the first gap", {1, 2, 4, 9},   {"--shift", "9", "1"},  "1 D, 2 A, 3 B, 4 C"},
    MoveCase{"shift to the end",            {1, 2, 3, 4},    {"--shift", "1", "2"},  "2 A, 3 B, 4 C, 5 D"},
    MoveCase{"shift downwards",             {1, 2, 3, 4},    {"--shift", "4", "1"},  "1 D, 2 A, 3 B, 4 C"},
    MoveCase{"onto itself",                 {1, 2},          {"--shift", "2", "2"},  "1 A, 2 B"}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::to_string(param.index); });
// clang-format on

TEST_F(ReshapeTest, MoveOntoANumberInUseWithoutShiftIsRefusedNamingTheEntry)
{
    writeNumbered({1, 2, 3});
    // The whole file is kept, so a rewrite that altered a field layout() does not show would be
    // noticed as well.
    const std::string before = readFile(storePath());
    ToolResult result = run({"move", "3", "1"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("channel 1 is in use by \"A\""), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--shift"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(storePath()), before);
}

TEST_F(ReshapeTest, RenumberClosesEveryGapInTheCurrentOrder)
{
    writeNumbered({3, 4, 10, 200});
    ToolResult result = run({"renumber"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "renumbered 4 entries\n");
    EXPECT_EQ(layout(), "1 A, 2 B, 3 C, 4 D");

    // Works on the result of the first renumbering: entries 1 to 4 become 100 + 0, 10, 20 and 30.
    ASSERT_EQ(run({"renumber", "--from", "100", "--step", "10"}).status, 0);
    EXPECT_EQ(layout(), "100 A, 110 B, 120 C, 130 D");
}

TEST_F(ReshapeTest, DeleteTakesChannelsAndRangesAndLeavesTheOtherNumbers)
{
    writeNumbered({1, 2, 3, 5, 8, 9});
    // A range may cover unused numbers as long as it holds an entry: 4-8 takes 5 and 8, which with
    // channel 2 makes three. A range that holds none is refused, as RefusalTest checks.
    ToolResult result = run({"delete", "2", "4-8"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "deleted 3 entries\n");
    EXPECT_EQ(layout(), "1 A, 3 C, 9 F");
}

TEST_F(ReshapeTest, SortIsStableForEqualKeysAscendingAndReversed)
{
    // Two pairs of equal Service-IDs; each pair must keep its order.
    std::vector<TunProgDataTag> entries = {satellite(1, "A"), satellite(2, "B"), satellite(3, "C"), satellite(4, "D")};
    entries[0].wServiceID = 20;
    entries[1].wServiceID = 10;
    entries[2].wServiceID = 20;
    entries[3].wServiceID = 10;
    writeStore(entries);
    ASSERT_EQ(run({"sort", "--by", "service"}).status, 0);
    EXPECT_EQ(layout(), "1 B, 2 D, 3 A, 4 C");
    // Starts from the ascending result, where A is 3 and C is 4. Reversing puts the 20s first but
    // keeps A before C; merely turning the list round would give C, A, D, B.
    ASSERT_EQ(run({"sort", "--by", "service", "--reverse"}).status, 0);
    EXPECT_EQ(layout(), "1 A, 2 C, 3 B, 4 D");
}

TEST_F(ReshapeTest, SortByNameFollowsTheUsersLanguageNotByteOrder)
{
    writeStore({satellite(1, "zoo"), satellite(2, "Zapp"), satellite(3, "Ärzte TV"), satellite(4, "Bayern"),
        satellite(5, "arte")});
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ToolResult result = run({"sort", "--by", "name"});
    ::unsetenv("LC_ALL");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // Byte order would put "Bayern" and "Zapp" before "arte", and "Ärzte" last.
    EXPECT_EQ(layout(), "1 arte, 2 Ärzte TV, 3 Bayern, 4 Zapp, 5 zoo");
}

TEST_F(ReshapeTest, SortByNameWithoutTheCollationModuleFailsNamingItAndChangesNothing)
{
    // A copy of the string library in a folder of its own, which the loader
    // takes first: the collation module is looked for beside it, in vain.
    writeStore({satellite(1, "zoo"), satellite(2, "arte")});
    const std::string before = readFile(storePath());
    const std::filesystem::path folder = path("lib");
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(QUORVEL_BASE_LIBRARY, folder / std::filesystem::path(QUORVEL_BASE_LIBRARY).filename());
    const char* const old = std::getenv("LD_LIBRARY_PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards the
    // pointer serves only to tell an unset variable from an empty one, so that the environment is
    // restored exactly.
    const std::string kept = old != nullptr ? old : "";
    ::setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
    ToolResult byName = run({"sort", "--by", "name"});
    // Runs while the changed library path is still in force; both results are checked only after
    // it is restored.
    ToolResult byService = run({"sort", "--by", "service", "--dry-run"});
    if (old != nullptr)
        ::setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
    else
        ::unsetenv("LD_LIBRARY_PATH");

    EXPECT_EQ(byName.status, 5) << byName.out << byName.err;
    EXPECT_NE(
        byName.err.find("quorvel-store: sort --by name: the collation module cannot be loaded: "), std::string::npos)
        << byName.err;
    EXPECT_NE(byName.err.find("libqvcollate.so"), std::string::npos) << byName.err;
    EXPECT_NE(byName.err.find("nothing was changed"), std::string::npos) << byName.err;
    EXPECT_EQ(byName.out, "");
    EXPECT_EQ(readFile(storePath()), before);
    // The other keys need no module.
    EXPECT_EQ(byService.status, 0) << byService.err;
}

TEST_F(ReshapeTest, SortByFrequencyCountsSatelliteKilohertzAsHertz)
{
    // 11494000 kHz is above 474000000 Hz although the number is smaller.
    writeStore({satellite(1, "Sat"), terrestrial(2, "Terr"), cable(3, "Cable")});
    ASSERT_EQ(run({"sort", "--by", "frequency"}).status, 0);
    // In hertz the order is 410, 474 and 11494 million. The last exceeds 32 bits, so a comparison
    // in hertz needs a wider type.
    EXPECT_EQ(layout(), "1 Cable, 2 Terr, 3 Sat");
}

TEST_F(ReshapeTest, DuplicatesWithZeroIdentifiersGroupByTuningAndServiceAndRemoveKeepsTheLowest)
{
    // Builds entries whose network and transport stream identifiers are zero. They share the
    // tuning that satellite() gives, so only the polarisation passed in can set them apart.
    auto fromFile = [](int channel, std::string_view name, BOOL vertical) {
        TunProgDataTag e = satellite(channel, name);
        e.wNWID = 0;
        e.wTSID = 0;
        e.wServiceID = 28006;
        e.bVerticalPos = vertical;
        return e;
    };
    // 2 and 9 are one service; 5 differs in polarisation only; 7 has the same
    // Service-ID but real identifiers, so it is not compared by tuning.
    TunProgDataTag identified = satellite(7, "ZDF (NIT)");
    identified.wServiceID = 28006;
    writeStore({fromFile(2, "ZDF", FALSE), fromFile(5, "ZDF V", TRUE), identified, fromFile(9, "ZDF copy", FALSE)});

    ToolResult listed = run({"duplicates"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out,
        "Standard 6, Frequency 11494000, Vertical Pos 0, Service-ID 28006:\n"
        "    2  \"ZDF\"\n"
        "    9  \"ZDF copy\"\n"
        "\n"
        "1 group of duplicates\n");

    // Listing came first because removal dissolves the group. Channel 9 goes, and the survivors
    // keep their numbers, with gaps.
    ToolResult removed = run({"duplicates", "--remove"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(layout(), "2 ZDF, 5 ZDF V, 7 ZDF (NIT)");
}

// A command that must not change the file, whether refused or a dry run. In these cases status 2
// goes with arguments that are wrong in themselves, 1 with those the store's contents or the
// number range rule out. An empty message matches any error output, as the dry runs need.
struct RefusalCase {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.what;
}

class RefusalTest : public ReshapeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, LeavesTheStoreByteForByteAsItWas)
{
    const RefusalCase& c = GetParam();
    // The last entry sits on the largest 32-bit signed number, so shifting onto it leaves it
    // nowhere to go. Three entries renumbered from 2147483646 would need 2147483648 for the third.
    // Channels 3 to 9 stay empty for the cases about missing entries.
    std::vector<TunProgDataTag> entries = {satellite(1, "A"), satellite(2, "B"), satellite(2147483647, "Last")};
    // satellite() derives the Service-ID from the channel, so without this line the two would
    // differ and there would be nothing to remove.
    entries[1].wServiceID = entries[0].wServiceID;  // a duplicate for --remove --dry-run
    writeStore(entries);
    const std::string before = readFile(storePath());
    ToolResult result = run(c.args);
    EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.out << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << "\n" << result.err;
    EXPECT_EQ(readFile(storePath()), before) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest, ::testing::Values(
    RefusalCase{"one missing channel among good ones", {"delete", "1", "7"},                 1, "no entry has channel 7"},
    RefusalCase{"a range without entries",             {"delete", "1", "3-9"},               1, "no entry in 3-9"},
    RefusalCase{"a range the wrong way round",         {"delete", "5-3"},                    2, "'5-3'"},
    RefusalCase{"moving a missing entry",              {"move", "9", "5"},                   1, "no entry has channel 9"},
    RefusalCase{"a shift past the largest number",     {"move", "--shift", "1", "2147483647"}, 1, "largest number"},
    RefusalCase{"renumbering past the largest number", {"renumber", "--from", "2147483646"}, 1, "would run past"},
    RefusalCase{"an unknown sort key",                 {"sort", "--by", "colour"},           2, "unknown sort key"},
    RefusalCase{"a dry run changes nothing",           {"move", "--dry-run", "--shift", "2", "1"}, 0, ""},
    RefusalCase{"a dry run of a removal",              {"duplicates", "--remove", "--dry-run"}, 0, ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::to_string(param.index); });
// clang-format on

TEST_F(ReshapeTest, DryRunPrintsEveryChangeAndSaysNothingWasSaved)
{
    writeNumbered({1, 2, 3});
    ToolResult result = run({"move", "--shift", "--dry-run", "3", "1"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // The full text is compared, which fixes the order of the lines too: by old channel, with the
    // moved entry in its old place rather than first.
    EXPECT_EQ(result.out,
        "1 -> 2  \"A\"\n"
        "2 -> 3  \"B\"\n"
        "3 -> 1  \"C\"\n"
        "would renumber 3 entries (dry run: nothing saved)\n");
}

}  // namespace
