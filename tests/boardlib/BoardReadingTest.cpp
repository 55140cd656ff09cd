// DVB_OpenBoardForReading: the board of a program that only reads creates
// nothing, neither folder nor lock file, and writes nothing; a store path
// naming something other than a regular file is refused by both opens before
// anything is made beside it.

#include "BoardTest.h"

#include "boardlib/BoardLock.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Compares the names in the folder before and after an open for reading, so anything the board
// created or removed would show. The lock test takes BoardLock directly on the store's lock file
// to play the other program, and the last test puts a FIFO where the store should be.
class BoardReadingTest : public BoardTest {};

// With withStore the runner first saves one entry through a normal open, so the count expected is
// 1, otherwise 0.
struct ReadingRow {
    const char* description;
    const char* store;  // under folder()
    bool withStore;
};

TEST_F(BoardReadingTest, ReadsWithoutCreatingAnythingAndRefusesToWrite)
{
    const ReadingRow rows[] = {
        {"the store's folders do not exist", "/gone/deeper/programs.tsv", false},
        {"no store in its folder", "/empty.tsv", false},
        {"a store without its lock file", "/programs.tsv", true},
    };
    for (const ReadingRow& row : rows) {
        SCOPED_TRACE(row.description);
        const std::string store = folder() + row.store;
        ::setenv("DBDVBX_STORE", store.c_str(), 1);
        if (row.withStore) {
            openAndLoad();
            setAll({makeRecord(1, "One")});
            ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
            ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
            // The normal open may have left a lock file. It is removed before the listing, so one
            // made by the reading open would appear as a difference.
            std::filesystem::remove(store + ".lock");
        }
        const std::set<std::string> before = listFolder(folder());

        ASSERT_EQ(DVB_OpenBoardForReading(nullptr), DVB_OK);
        // Loading succeeds even where the store or its folders are missing, and gives an empty
        // list.
        ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
        int count = -1;
        ASSERT_EQ(DVB_GetDBProgCount(&count, nullptr), DVB_OK);
        EXPECT_EQ(count, row.withStore ? 1 : 0);
        EXPECT_EQ(DVB_SaveDBProgData(), DVB_ERR_STORE_NOT_WRITTEN);
        EXPECT_EQ(DVB_RestoreDBBackup(1), DVB_ERR_NO_SUCH_BACKUP);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);

        EXPECT_EQ(listFolder(folder()), before);
    }
}

TEST_F(BoardReadingTest, IsBusyWhileAWriterHoldsTheBoardAndSharesWithReaders)
{
    BoardLock writer;
    ASSERT_EQ(writer.acquire(storePath() + ".lock"), BoardLock::Outcome::Locked);
    EXPECT_EQ(DVB_OpenBoardForReading(nullptr), DVB_ERR_BUSY);
    writer.release();

    BoardLock reader;
    // ReadOnly is the outcome of a shared lock that was obtained. The reader keeps it to the end,
    // which is why the normal open below is busy.
    ASSERT_EQ(reader.acquireShared(storePath() + ".lock"), BoardLock::Outcome::ReadOnly);
    EXPECT_EQ(DVB_OpenBoardForReading(nullptr), DVB_OK);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_BUSY);  // a writer waits for the readers
}

TEST_F(BoardReadingTest, BothOpensRefuseAStoreThatIsNotARegularFileAndCreateNothing)
{
    ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);
    // Taken after the FIFO is made, so the FIFO itself is in both listings.
    const std::set<std::string> before = listFolder(folder());
    EXPECT_EQ(DVB_OpenBoardForReading(nullptr), DVB_ERR_STORE_UNREADABLE);
    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNREADABLE);
    EXPECT_EQ(listFolder(folder()), before);
}

}  // namespace
