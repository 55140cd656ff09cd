// quorvel-store diff: the store, store-format files and channel files.

#include "ToolTest.h"

namespace {

// Compares two lists with diff and pins the report and the exit status: 0 for equal lists, 1 for
// differences and 2 for trouble. The tests save the store's text under another name, change the
// store, then compare the two. A is the older side and B the newer; B defaults to the store and A
// to the newest backup. Entries that are equal apart from their channel are paired as moves, and
// what stays unpaired is reported as changed, removed or added.
class DiffTest : public ToolTest {};

TEST_F(DiffTest, AStoreAndItsExportedAndReimportedCopyAreTheSame)
{
    // Entries of what VDR's channels.conf carries: it has no PMT PID.
    std::vector<TunProgDataTag> entries = {satellite(1, "Das Erste HD"), satellite(2, "ZDF: HD"),
        cable(7, "Kabel eins"), terrestrial(12, "arte"), satellite(40, "Ünïcödé")};
    // A PMT PID would be lost on the way through the vdr format and show up as a change, so it is
    // cleared before the store is written.
    for (TunProgDataTag& entry : entries)
        entry.wPMTPID = 0;
    writeStore(entries);
    // The import below replaces the store, so the original has to be saved first.
    writeFile(path("original.tsv"), readFile(storePath()));
    ASSERT_EQ(run({"export", "--format", "vdr", "-o", "copy.conf"}).status, 0);
    ToolResult imported = run({"import", "--replace", "copy.conf"});
    ASSERT_EQ(imported.status, 0) << imported.err;

    ToolResult same = run({"diff", "original.tsv", "store"});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    EXPECT_EQ(same.out, "");
    ToolResult file = run({"diff", "copy.conf"});  // B is the store
    EXPECT_EQ(file.status, 0) << file.out << file.err;
    EXPECT_EQ(file.out, "");
}

TEST_F(DiffTest, ShowsChangedFieldsWithTheDialogsLabelsMovesRemovalsAndAdditions)
{
    writeStore({satellite(1, "One"), satellite(2, "Two"), satellite(3, "Three"), satellite(5, "Five")});
    writeFile(path("before.tsv"), readFile(storePath()));
    TunProgDataTag changed = satellite(2, "Two HD");
    changed.dwFrequency = 11494250;
    changed.byFEC = 3;
    writeStore({satellite(1, "One"), changed, satellite(3, "Five"), satellite(9, "Nine")});
    // satellite() derives the Service-ID from the channel: keep Five's own.
    TunProgDataTag moved = satellite(5, "Five");
    // Only the channel differs from the old Five, so diff pairs the two and reports a move from 5
    // to 4. With satellite(4, "Five") the Service-ID would differ as well.
    moved.nChannel = 4;
    writeStore({satellite(1, "One"), changed, moved, satellite(9, "Nine")});

    ToolResult result = run({"diff", "before.tsv"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    // Lines follow the channel in A, or the channel in B for an addition, which is why the move
    // from 5 comes after the removal of 3.
    EXPECT_EQ(result.out,
        "--- before.tsv\n"
        "+++ store\n"
        "changed 2  \"Two\"\n"
        "    Name: \"Two\" -> \"Two HD\"\n"
        "    Frequency: 11494000 -> 11494250\n"
        "    FEC outer/inner: 2 -> 3\n"
        "removed 3  \"Three\"\n"
        "moved 5 -> 4  \"Five\"\n"
        "added 9  \"Nine\"\n"
        "1 changed, 1 moved, 1 removed, 1 added\n");
}

TEST_F(DiffTest, EqualEntriesPairLowestFirstAndAMoveComesBeforeWhatTookItsPlace)
{
    // One entry three times in A, twice in B: the lowest channels pair, in
    // order; the third is removed. B's channel 1 holds another entry.
    auto same = [](int channel) {
        // Built for channel 1 each time, so the fields derived from the channel agree and the
        // copies differ in nChannel alone.
        TunProgDataTag entry = satellite(1, "Same");
        entry.nChannel = channel;
        return entry;
    };
    writeStore({same(1), same(2), same(4), satellite(5, "Other")});
    writeFile(path("before.tsv"), readFile(storePath()));
    // Channel 1 is taken in both lists, yet it is not reported as changed: its old entry has an
    // equal one at channel 3 and counts as moved, which leaves New as an addition. The summary
    // leaves out kinds with a count of zero, here changed.
    writeStore({satellite(1, "New"), same(3), same(6)});

    ToolResult result = run({"diff", "before.tsv"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_EQ(result.out,
        "--- before.tsv\n"
        "+++ store\n"
        "moved 1 -> 3  \"Same\"\n"
        "added 1  \"New\"\n"
        "moved 2 -> 6  \"Same\"\n"
        "removed 4  \"Same\"\n"
        "removed 5  \"Other\"\n"
        "2 moved, 2 removed, 1 added\n");
}

TEST_F(DiffTest, WithoutABackupTheDefaultSaysSoWithStatus2)
{
    // Writing the store through the fixture makes no backup, so the default for A has nothing to
    // refer to.
    writeStore({satellite(1, "One")});
    ToolResult result = run({"diff"});
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("no backup of the store exists"), std::string::npos) << result.err;
}

TEST_F(DiffTest, BackupsAreNumberedAsTheBackupsCommandPrintsThemTheNewestByDefault)
{
    writeStore({satellite(1, "One"), satellite(2, "Two")});
    ASSERT_EQ(run({"delete", "2"}).status, 0);     // backup 1: One, Two
    // After this the store holds One at channel 5, while backup 2 still has it at channel 1. That
    // is the move the first three rows expect.
    ASSERT_EQ(run({"move", "1", "5"}).status, 0);  // backup 2: One
    ToolResult listed = run({"backups"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    ASSERT_TRUE(listed.out.starts_with("1  ")) << listed.out;  // the oldest first
    ASSERT_NE(listed.out.find("\n2  "), std::string::npos) << listed.out;

    struct Row {
        std::vector<std::string> args;
        std::string out;
    };
    const Row rows[] = {
        {{"diff"}, "--- backup 2 (newest)\n+++ store\nmoved 1 -> 5  \"One\"\n1 moved\n"},
        {{"diff", "backup"}, "--- backup 2 (newest)\n+++ store\nmoved 1 -> 5  \"One\"\n1 moved\n"},
        {{"diff", "backup:2"}, "--- backup 2 (newest)\n+++ store\nmoved 1 -> 5  \"One\"\n1 moved\n"},
        {{"diff", "backup:1", "backup"}, "--- backup 1\n+++ backup 2 (newest)\nremoved 2  \"Two\"\n1 removed\n"},
    };
    for (const Row& row : rows) {
        // The bare diff has no second argument, so args[1] may be read only for the longer rows.
        SCOPED_TRACE(row.args.size() > 1 ? row.args[1] : "diff");
        ToolResult result = run(row.args);
        EXPECT_EQ(result.status, 1) << result.out << result.err;
        EXPECT_EQ(result.out, row.out);
    }
    ToolResult beyond = run({"diff", "backup:3"});
    EXPECT_EQ(beyond.status, 2) << beyond.out << beyond.err;
    EXPECT_EQ(beyond.err, "quorvel-store: there is no backup 3\n");

    // What a diff against backup N showed is what restore N brings back.
    ASSERT_EQ(run({"restore", "1"}).status, 0);
    // Numbers count from the oldest backup, so 1 still names the state with One and Two, and the
    // restored store must equal it.
    ToolResult restored = run({"diff", "backup:1", "store"});
    EXPECT_EQ(restored.status, 0) << restored.out << restored.err;
    EXPECT_EQ(restored.out, "");
}

TEST_F(DiffTest, TroubleReadingEitherListIsStatus2)
{
    writeStore({satellite(1, "One")});
    // The header promises three fields and the row has two.
    writeFile(path("broken.tsv"), "Channel\tName\tFrequency\n1\tx\n");
    writeFile(path("notes.txt"), "hello\n");
    // Besides unreadable files this covers backup:0, as numbers start at 1, and one operand too
    // many. Status 2 keeps such trouble apart from a real difference, which gives 1.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"diff", "missing.conf"},
             {"diff", "broken.tsv"}, {"diff", "notes.txt", "store"}, {"diff", "backup:0"}, {"diff", "a", "b", "c"}}) {
        ToolResult result = run(args);
        EXPECT_EQ(result.status, 2) << args[1] << "\n" << result.out << result.err;
        EXPECT_FALSE(result.err.empty()) << args[1];
    }
}

}  // namespace
