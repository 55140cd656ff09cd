// quorvel-store backups and restore N.

#include "ToolTest.h"

#include <cstdio>
#include <fstream>
#include <regex>

namespace {

class BackupsTest : public ToolTest {
protected:
    std::string backup(int number) const { return storePath() + ".~" + std::to_string(number) + "~"; }

    // Backup 1 holds "Old" alone; the store holds "New" and "Newer".
    void makeOneBackup() const
    {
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
    const std::string oldText = readFile(backup(1));
    const std::string newText = readFile(storePath());

    const ToolResult result = run({"restore", "1"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "restored backup 1 (1 entry)\n");
    EXPECT_EQ(readFile(storePath()), oldText);
    EXPECT_EQ(readFile(backup(2)), newText);
}

TEST_F(BackupsTest, RestoreEvenWhenTheStoreNoLongerLoads)
{
    makeOneBackup();
    writeFile(storePath(), "garbage\n");
    ASSERT_EQ(run({"restore", "1"}).status, 0);
    EXPECT_EQ(readFile(storePath()), readFile(backup(1)));
}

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

}  // namespace
