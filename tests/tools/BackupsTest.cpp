// quorvel-store backups and restore N.

#include "ToolTest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

namespace {

class BackupsTest : public ToolTest {
protected:
    // The environment outlives a test, so the variable set by the test with backups off is removed
    // here even when that test stops early.
    void TearDown() override
    {
        ::unsetenv("DBDVBX_BACKUPS");
        ToolTest::TearDown();
    }
    // The names of the store's backups in its folder.
    std::set<std::string> backupNames() const
    {
        std::set<std::string> names;
        // Goes by the start of the name alone, so a file with an odd ending after ".~" is counted
        // as well.
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("programs.tsv.~"))
                names.insert(name);
        }
        return names;
    }

    // backup(3) is the store's path followed by ".~3~", so a backup lies beside its store.
    std::string backup(int number) const { return storePath() + ".~" + std::to_string(number) + "~"; }

    // Backup 1 holds "Old" alone; the store holds "New" and "Newer".
    void makeOneBackup() const
    {
        // Renaming a written store makes the backup a complete, valid list, and the second write
        // then creates a new store file.
        writeStore({satellite(1, "Old")});
        ASSERT_EQ(std::rename(storePath().c_str(), backup(1).c_str()), 0);
        writeStore({satellite(1, "New"), cable(2, "Newer")});
    }
};

TEST_F(BackupsTest, ListsEachBackupWithItsTimeAndEntries)
{
    makeOneBackup();
    writeFile(backup(4), "not a store\n");

    const ToolResult result = run({"backups"});

    ASSERT_EQ(result.status, 0) << result.err;
    // regex_match must cover the whole output, so no further line may appear. The last column is
    // the number of entries, or "invalid" for a file that is no list; the gap between 1 and 4 is
    // kept.
    EXPECT_TRUE(std::regex_match(result.out,
        std::regex("1  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  1\n"
                   "4  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  invalid\n")))
        << result.out;
}

TEST_F(BackupsTest, NoBackupsSaysSo)
{
    writeStore({satellite(1, "One")});
    const ToolResult result = run({"backups"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "no backups\n");
}

TEST_F(BackupsTest, RestoreBringsTheBackupBackAndKeepsTheStoreItReplaces)
{
    makeOneBackup();
    // Both texts are read before the command, since the restore replaces the store.
    const std::string oldText = readFile(backup(1));
    const std::string newText = readFile(storePath());

    const ToolResult result = run({"restore", "1"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "restored backup 1 (1 entry)\n");
    EXPECT_EQ(readFile(storePath()), oldText);
    // The replaced store takes the number after the highest one in use, here 1 + 1.
    EXPECT_EQ(readFile(backup(2)), newText);
}

TEST_F(BackupsTest, RestoreEvenWhenTheStoreNoLongerLoads)
{
    makeOneBackup();
    // The store can no longer be read as a list, but a restore must still work: this is when it is
    // needed most.
    writeFile(storePath(), "garbage\n");
    ASSERT_EQ(run({"restore", "1"}).status, 0);
    EXPECT_EQ(readFile(storePath()), readFile(backup(1)));
}

// Status 1 is for a restore that cannot be done, 2 for a wrong command line. A null error leaves
// the message unchecked.
struct RefusedRow {
    std::vector<std::string> args;
    int status;
    const char* error;
};

TEST_F(BackupsTest, RestoreRefusesWhatItCannotDoAndChangesNothing)
{
    const RefusedRow rows[] = {
        {{"restore", "9"}, 1, "quorvel-store: there is no backup 9\n"},
        {{"restore", "3"}, 1,
            "quorvel-store: backup 3 cannot be restored: the store's contents are not a valid list (code 11)\n"},
        {{"restore", "x1"}, 2,
            "quorvel-store restore: N must be a backup number from 1 up, not 'x1' (try 'quorvel-store restore "
            "--help')\n"},
        {{"restore"}, 2, nullptr},
    };
    // Backups 1 and 3 exist, so a backup made by mistake would get number 4, which is the one
    // looked for after each row.
    makeOneBackup();
    writeFile(backup(3), "not a store\n");
    const std::string store = readFile(storePath());
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.args.back());
        const ToolResult result = run(row.args);
        EXPECT_EQ(result.status, row.status);
        if (row.error) {
            EXPECT_EQ(result.err, row.error);
        }
        EXPECT_EQ(readFile(storePath()), store);
        EXPECT_FALSE(std::ifstream(backup(4)).good()) << "a backup was made";
    }
}

struct KeepingRow {
    const char* description;
    std::vector<std::string> args;
    std::vector<std::string> again;  // the same command once more
};

// With backups off, these commands still keep the store they replace, but only that one. Restoring
// 1 leaves "New" and "Newer" as backup 2 and drops backup 1; restoring 2 then keeps the store with
// "Old" as backup 3 and drops 2.
TEST_F(BackupsTest, RestoreAndImportReplaceKeepTheStoreTheyReplaceEvenWithBackupsOff)
{
    const KeepingRow rows[] = {
        {"restore", {"restore", "1"}, {"restore", "2"}},
        {"import --replace", {"import", "--replace", "one.conf"}, {"import", "--replace", "one.conf"}},
    };
    ::setenv("DBDVBX_BACKUPS", "0", 1);
    writeFile(path("one.conf"), "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:28006:1:1079:0\n");
    for (const KeepingRow& row : rows) {
        SCOPED_TRACE(row.description);
        // Clears what the row before left. With its backup 3 still there, the next number would be
        // 4 and not the 2 expected below.
        for (const std::string& name : backupNames())
            std::remove(path(name).c_str());
        makeOneBackup();
        const std::string replaced = readFile(storePath());

        const ToolResult first = run(row.args);
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.err, "");
        EXPECT_EQ(backupNames(), std::set<std::string>{"programs.tsv.~2~"});
        EXPECT_EQ(readFile(backup(2)), replaced);

        // The next such command replaces that one backup.
        const std::string second = readFile(storePath());
        ASSERT_EQ(run(row.again).status, 0);
        EXPECT_EQ(backupNames(), std::set<std::string>{"programs.tsv.~3~"});
        EXPECT_EQ(readFile(backup(3)), second);
    }
}

TEST_F(BackupsTest, AnotherUsersBackupIsListedAsForeignAndNeverRestoredOrPruned)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    makeOneBackup();
    // Backup 7 is a valid list that would restore well; only its owner, changed below, makes it
    // foreign.
    writeStore({satellite(1, "Planted")});
    ASSERT_EQ(std::rename(storePath().c_str(), backup(7).c_str()), 0);
    ASSERT_EQ(::chown(backup(7).c_str(), 4242, 4242), 0);
    writeStore({satellite(1, "New")});
    const std::string store = readFile(storePath());

    const ToolResult listed = run({"backups"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_TRUE(std::regex_match(listed.out,
        std::regex("1  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  1\n7  foreign \\(user id 4242\\), ignored\n")))
        << listed.out;

    const ToolResult restored = run({"restore", "7"});
    EXPECT_EQ(restored.status, 1);
    EXPECT_EQ(restored.err,
        "quorvel-store: backup 7 is not a backup of yours (it belongs to user id 4242, or is no regular file): it is "
        "never restored\n");
    EXPECT_EQ(readFile(storePath()), store);

    // Pruning to 0 removes backup 1, the user's own, but must leave the foreign file where it is.
    ASSERT_EQ(run({"backups", "--prune", "0"}).status, 0);
    EXPECT_EQ(backupNames(), std::set<std::string>{"programs.tsv.~7~"});
}

TEST_F(BackupsTest, BackupNumbersThatCannotGrowAreReported)
{
    makeOneBackup();
    // The largest value of a 32-bit int, so there is no higher number for the next backup.
    writeFile(backup(2147483647), "planted\n");
    const std::string store = readFile(storePath());

    const ToolResult listed = run({"backups"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.err.find("warning: backup numbers have run out"), std::string::npos) << listed.err;

    // Sorting in reverse puts "Newer" before "New", so there is a changed list to save. An
    // ordinary save goes through without its backup and only warns.
    ToolResult saved = run({"sort", "--by", "name", "--reverse"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err,
        "quorvel-store: warning: the store replaced is in no backup: backup numbers have run out: a file named "
            + backup(2147483647) + " is in the store's folder\n");

    // A restore, unlike the sort, must not go on when it cannot keep the store it replaces: it
    // fails with status 4 and the store stays.
    const ToolResult restored = run({"restore", "1"});
    EXPECT_EQ(restored.status, 4);
    EXPECT_NE(restored.err.find("cannot be kept as a backup: backup numbers have run out"), std::string::npos)
        << restored.err;
    EXPECT_NE(readFile(storePath()), readFile(backup(1)));
}

struct PruneRow {
    std::vector<std::string> args;
    int status;
    const char* out;
    std::set<std::string> left;
};

TEST_F(BackupsTest, PruneKeepsTheNewestBackups)
{
    // The highest numbers count as the newest: of 1, 3, 4 and 5, keeping 2 removes 1 and 3, and
    // keeping 9 removes none. A dry run names the same two but leaves them. A negative count, or
    // --dry-run without --prune, is a usage error with status 2.
    const PruneRow rows[] = {
        {{"backups", "--prune", "2", "--dry-run"}, 0, "would remove backup 1\nwould remove backup 3\n",
            {"programs.tsv.~1~", "programs.tsv.~3~", "programs.tsv.~4~", "programs.tsv.~5~"}},
        {{"backups", "--prune", "2"}, 0, "removed backup 1\nremoved backup 3\n",
            {"programs.tsv.~4~", "programs.tsv.~5~"}},
        {{"backups", "--prune", "9"}, 0, "no backup to remove (4 kept)\n",
            {"programs.tsv.~1~", "programs.tsv.~3~", "programs.tsv.~4~", "programs.tsv.~5~"}},
        {{"backups", "--prune", "-1"}, 2, "",
            {"programs.tsv.~1~", "programs.tsv.~3~", "programs.tsv.~4~", "programs.tsv.~5~"}},
        {{"backups", "--dry-run"}, 2, "",
            {"programs.tsv.~1~", "programs.tsv.~3~", "programs.tsv.~4~", "programs.tsv.~5~"}},
    };
    for (const PruneRow& row : rows) {
        SCOPED_TRACE(row.args.back());
        // Each row starts with the same four backups, all copies of a valid store, and the loop at
        // the end removes what the row left.
        writeStore({satellite(1, "One")});
        for (const int number : {1, 3, 4, 5})
            writeFile(backup(number), readFile(storePath()));

        const ToolResult result = run(row.args);

        EXPECT_EQ(result.status, row.status) << result.err;
        EXPECT_EQ(result.out, row.out);
        EXPECT_EQ(backupNames(), row.left);
        for (const std::string& name : backupNames())
            std::remove(path(name).c_str());
    }
}

TEST_F(BackupsTest, AFullDiskIsNamedWithTheHintToPruneBackups)
{
    const std::string mount = path("small");
    ASSERT_EQ(::mkdir(mount.c_str(), 0700), 0);
    // Mounting needs privileges that most test runs lack, so the test is skipped then. The 64 KiB
    // size makes the filesystem quick to fill.
    if (::mount("tmpfs", mount.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "this process may not mount a tmpfs: " << std::strerror(errno);
    setStorePath(mount + "/programs.tsv");
    // Written before the filler, so the store itself is whole and only the later save runs out of
    // space.
    writeStore({satellite(1, "One"), cable(2, "Two")});
    writeFile(mount + "/filler", std::string(200 * 1024, 'x'));  // cut short where the space ends

    const ToolResult result = run({"sort", "--by", "name", "--reverse"});

    ::umount2(mount.c_str(), MNT_DETACH);
    EXPECT_EQ(result.status, 4);
    EXPECT_NE(
        result.err.find("cannot save the store: no space left on the store's filesystem (code 12)"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("backups can be removed with 'quorvel-store backups --prune N'"), std::string::npos)
        << result.err;
}

}  // namespace
