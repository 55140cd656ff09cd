// The numbered backups: each save keeps the store it replaces as
// "<store>.~N~" (a hard link, not a copy), the oldest go past the limit that
// DBDVBX_BACKUPS sets, and a backup can be listed and brought back through
// the extension calls.

#include "BoardTest.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works through the DVB calls alone. Most tests build their history with saveNamed, where the
// first save makes no backup and save N then keeps the store of save N - 1.
class StoreBackupsTest : public BoardTest {
protected:
    std::string backupPath(int number) const { return storePath() + ".~" + std::to_string(number) + "~"; }

    // Opens and loads the board, replaces the list by one entry named name,
    // saves and closes.
    static void saveNamed(const std::string& name)
    {
        // The assertions here return from this helper only, so a test goes on after a failed one.
        // The board must be closed on entry and is closed again at the end, which makes each save
        // a session of its own.
        openAndLoad();
        ASSERT_EQ(DVB_ClearDBProgData(), DVB_OK);
        setAll({makeRecord(1, name)});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }

    // The backups' numbers as DVB_GetNextDBBackup lists them (board open).
    static std::vector<int> listedBackups()
    {
        std::vector<int> numbers;
        int after = 0;
        int number = 0;
        // Uses the last number found as the cursor for the next call, starting below 1. Any result
        // other than DVB_OK ends the loop, so an error looks like the end of the list.
        while (DVB_GetNextDBBackup(after, &number, nullptr, nullptr) == DVB_OK) {
            numbers.push_back(number);
            after = number;
        }
        return numbers;
    }

    static ino_t inodeOf(const std::string& path)
    {
        // Two names with the same inode are one file, which tells a hard link from a copy. If
        // lstat fails, the test is marked failed and the zeroed struct gives 0.
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_ino;
    }
};

TEST_F(StoreBackupsTest, EachSaveKeepsTheStoreItReplacesAndTheOldestGoPastTheLimit)
{
    ::setenv("DBDVBX_BACKUPS", "3", 1);
    std::vector<std::string> texts;
    for (int save = 1; save <= 6; ++save) {
        // Taken before the save, while the old file still has the store's name. The first save has
        // no store to look at, hence the 0.
        const ino_t before = save > 1 ? inodeOf(storePath()) : 0;
        saveNamed("Save " + std::to_string(save));
        texts.push_back(readFile(storePath()));
        if (save > 1) {
            EXPECT_EQ(inodeOf(backupPath(save - 1)), before) << "backup " << save - 1 << " is not a hard link";
        }
    }

    // Six saves replace five stores, giving backups 1 to 5; the limit of 3 leaves 3, 4 and 5.
    EXPECT_EQ(listFolder(folder()),
        (std::set<std::string>{
            "programs.tsv", "programs.tsv.lock", "programs.tsv.~3~", "programs.tsv.~4~", "programs.tsv.~5~"}));
    // Backup N holds what save N wrote, which is texts[N - 1], so backup 3 must equal texts[2].
    for (int number = 3; number <= 5; ++number)
        EXPECT_EQ(readFile(backupPath(number)), texts[static_cast<std::size_t>(number - 1)]) << number;

    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    EXPECT_EQ(listedBackups(), (std::vector<int>{3, 4, 5}));
    int number = 0;
    long long savedAt = 0;
    int entries = -2;
    // The first argument is exclusive: asking after 3 gives 4. After the last number, 5, there is
    // nothing, and a negative one is a bad argument.
    ASSERT_EQ(DVB_GetNextDBBackup(3, &number, &savedAt, &entries), DVB_OK);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(entries, 1);
    EXPECT_GT(savedAt, 1'600'000'000LL);
    EXPECT_EQ(DVB_GetNextDBBackup(5, &number, nullptr, nullptr), DVB_ERR_NO_SUCH_BACKUP);
    EXPECT_EQ(DVB_GetNextDBBackup(-1, &number, nullptr, nullptr), DVB_ERR_BAD_ARGUMENT);
    // The number is the one output that must be given; the calls above pass null for the time and
    // the entry count.
    EXPECT_EQ(DVB_GetNextDBBackup(0, nullptr, nullptr, nullptr), DVB_ERR_BAD_ARGUMENT);
}

struct LimitRow {
    const char* value;  // null: unset
    // The first save replaces nothing, so 13 saves make at most 12 backups. That is enough to tell
    // the row with 12 from the default of 10.
    std::size_t kept;   // after 13 saves
};

TEST_F(StoreBackupsTest, TheLimitComesFromTheEnvironment)
{
    // Spaces around a number are accepted. Text that is empty, not a number, negative or as high
    // as 1001 falls back to 10 and does not turn backups off.
    const LimitRow rows[] = {
        {nullptr, 10},
        {"", 10},
        {"0", 0},
        {"1", 1},
        {" 2 ", 2},
        {"ten", 10},
        {"-1", 10},
        {"1001", 10},
        {"12", 12},
    };
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "unset");
        if (row.value)
            ::setenv("DBDVBX_BACKUPS", row.value, 1);
        else
            ::unsetenv("DBDVBX_BACKUPS");
        for (int save = 1; save <= 13; ++save)
            saveNamed("Save " + std::to_string(save));

        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        EXPECT_EQ(listedBackups().size(), row.kept);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        // Without this the next row would count this row's backups too. The board is closed first,
        // as its lock file is among the names removed.
        for (const std::string& name : listFolder(folder()))
            ::unlink((folder() + "/" + name).c_str());
    }
}

TEST_F(StoreBackupsTest, BackupsOffLeavesTheExistingOnesAlone)
{
    // These two saves run with backups on and leave backup 1. The two after the setenv must
    // neither add to it nor apply the limit of 0 to it.
    saveNamed("One");
    saveNamed("Two");
    ::setenv("DBDVBX_BACKUPS", "0", 1);
    saveNamed("Three");
    saveNamed("Four");

    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.lock", "programs.tsv.~1~"}));
}

TEST_F(StoreBackupsTest, ANameTakenByAFolderIsSkippedAndNotListed)
{
    saveNamed("One");
    // The folder still counts when the next number is chosen, so the save of "Two" goes to 8, past
    // 7, though 7 is not listed as a backup.
    ASSERT_EQ(::mkdir(backupPath(7).c_str(), 0700), 0);
    saveNamed("Two");

    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    EXPECT_EQ(listedBackups(), std::vector<int>{8});
}

TEST_F(StoreBackupsTest, RestoreBringsABackupBackAndBacksUpTheStoreFirst)
{
    saveNamed("A");
    const std::string a = readFile(storePath());
    saveNamed("B");
    saveNamed("C");
    const std::string c = readFile(storePath());
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);

    // At this point backup 1 holds A, backup 2 holds B and the store holds C. C becomes backup 3
    // before A takes its place.
    ASSERT_EQ(DVB_RestoreDBBackup(1), DVB_OK);

    EXPECT_EQ(readFile(storePath()), a);
    // No load call comes between: the restore replaces the list in memory as well as the file.
    EXPECT_EQ(listContents(), std::vector<ProgramEntry>{ProgramEntry::fromRecord(makeRecord(1, "A"))});
    EXPECT_EQ(listedBackups(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(readFile(backupPath(3)), c);
    EXPECT_EQ(listFolder(folder()),
        (std::set<std::string>{
            "programs.tsv", "programs.tsv.lock", "programs.tsv.~1~", "programs.tsv.~2~", "programs.tsv.~3~"}));
}

TEST_F(StoreBackupsTest, AFailedRestoreChangesNothing)
{
    saveNamed("A");
    saveNamed("B");
    // A valid header followed by a line that does not parse, so the backup is found but refused.
    // It is a different file from the current store, so writing to it leaves B untouched.
    writeFile(backupPath(1), std::string(kStoreHeader) + "not an entry\n");
    const std::string b = readFile(storePath());
    EXPECT_EQ(DVB_RestoreDBBackup(1), DVB_ERR_NOT_OPEN);
    openAndLoad();
    // A change that is in memory only; it would be lost if a failed restore touched the list.
    setAll({makeRecord(2, "Unsaved")});
    const std::vector<ProgramEntry> list = listContents();

    EXPECT_EQ(DVB_RestoreDBBackup(1), DVB_ERR_STORE_MALFORMED);
    EXPECT_EQ(DVB_RestoreDBBackup(2), DVB_ERR_NO_SUCH_BACKUP);
    // Zero is answered like a number that does not exist, not as a bad argument.
    EXPECT_EQ(DVB_RestoreDBBackup(0), DVB_ERR_NO_SUCH_BACKUP);

    EXPECT_EQ(readFile(storePath()), b);
    EXPECT_EQ(listContents(), list);
    // No backup 2 appears, so a refused restore does not leave a copy of the store behind either.
    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.lock", "programs.tsv.~1~"}));
}

}  // namespace
