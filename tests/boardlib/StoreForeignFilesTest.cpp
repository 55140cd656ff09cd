// In a sticky shared folder anyone may make files of the store's patterns:
// another user's backup or leftover is never listed, read, restored, pruned
// or removed; DVB_GetNextDBForeignBackup names it.

#include "BoardTest.h"

#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 4242;

// Tests here go through the public calls and then check the folder itself, so a foreign file must
// both stay out of the results and still be on disk at the end.
class StoreForeignFilesTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // GTEST_SKIP in SetUp keeps the test body from starting, so an ordinary user never reaches
        // the chown calls, which would fail.
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give a file to another user";
    }
    std::string backup(int number) const { return storePath() + ".~" + std::to_string(number) + "~"; }
    // A valid store with one entry at path, owned by owner.
    void plantStore(const std::string& path, uid_t owner) const
    {
        // The file is made by a real save at storePath() and then renamed, which leaves
        // storePath() free for the next plant.
        openAndLoad();
        setAll({makeRecord(1, "Planted")});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        ASSERT_EQ(::rename(storePath().c_str(), path.c_str()), 0);
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    }
};

TEST_F(StoreForeignFilesTest, AnotherUsersBackupIsNamedForeignAndOtherwiseIgnored)
{
    plantStore(backup(2), 0);  // root's counts as ours
    plantStore(backup(7), kOtherUser);
    // Written after both plants, since each of them moves the file at storePath() away.
    writeFile(storePath(), std::string(kStoreHeader));

    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    int number = 0;
    ASSERT_EQ(DVB_GetNextDBBackup(0, &number, nullptr, nullptr), DVB_OK);
    EXPECT_EQ(number, 2);
    // The search goes on above the number given: past 2 there is just 7, which has the wrong
    // owner, so the list ends.
    EXPECT_EQ(DVB_GetNextDBBackup(2, &number, nullptr, nullptr), DVB_ERR_NO_SUCH_BACKUP);
    unsigned owner = 0;
    ASSERT_EQ(DVB_GetNextDBForeignBackup(0, &number, &owner), DVB_OK);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(owner, kOtherUser);
    EXPECT_EQ(DVB_GetNextDBForeignBackup(7, &number, &owner), DVB_ERR_NO_SUCH_BACKUP);

    EXPECT_EQ(DVB_RestoreDBBackup(7), DVB_ERR_NO_SUCH_BACKUP);
    EXPECT_EQ(DVB_LoadDBBackup(7), DVB_ERR_NO_SUCH_BACKUP);
    // Starts at -1 so that a call that leaves the count untouched cannot pass.
    int removed = -1;
    // Keeping 0 backups removes number 2 and counts 1; number 7 is neither removed nor counted.
    ASSERT_EQ(DVB_PruneDBBackups(0, &removed), DVB_OK);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);

    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.lock", "programs.tsv.~7~"}));
    EXPECT_EQ(readFile(storePath()), kStoreHeader);
}

TEST_F(StoreForeignFilesTest, OpenBoardRemovesOnlyOurOwnLeftovers)
{
    // Two leftover patterns, with and without ".old". Nothing is saved in this test, so the final
    // listing has no programs.tsv.
    writeFile(folder() + "/.programs.tsv.AbCd12", "ours\n");
    writeFile(folder() + "/.programs.tsv.XyZ789.old", "theirs\n");
    ASSERT_EQ(::chown((folder() + "/.programs.tsv.XyZ789.old").c_str(), kOtherUser, kOtherUser), 0);

    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);

    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{".programs.tsv.XyZ789.old", "programs.tsv.lock"}));
}

}  // namespace
