// The extension calls: walking the list in order and emptying it.

#include "BoardTest.h"

namespace {

class BoardExtensionTest : public BoardTest {};

TEST_F(BoardExtensionTest, NextWalksTheListInChannelOrderAcrossGaps)
{
    openAndLoad();
    setAll({makeRecord(7, "seven"), makeRecord(2, "two"), makeRecord(40, "forty")});

    std::vector<int> walked;
    TunProgDataTag record;
    int size = kTunProgDataSize;
    for (int after = 0; DVB_GetNextDBProgData(after, size, &record) == DVB_OK; after = record.nChannel)
        walked.push_back(record.nChannel);
    EXPECT_EQ(walked, (std::vector<int>{2, 7, 40}));
    EXPECT_EQ(CString(record.strName), CString("forty"));
}

TEST_F(BoardExtensionTest, NextChecksLikeGet)
{
    TunProgDataTag record;
    record.nChannel = 99;
    int size = kTunProgDataSize;
    EXPECT_EQ(DVB_GetNextDBProgData(0, size, &record), DVB_ERR_NOT_OPEN);
    openAndLoad();
    EXPECT_EQ(DVB_GetNextDBProgData(0, size, &record), DVB_ERR_NO_SUCH_CHANNEL);  // empty list
    setAll({makeRecord(3, "three")});
    int small = 67;
    EXPECT_EQ(DVB_GetNextDBProgData(0, small, &record), DVB_ERR_BAD_SIZE);
    EXPECT_EQ(DVB_GetNextDBProgData(0, size, nullptr), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_GetNextDBProgData(-1, size, &record), DVB_ERR_BAD_CHANNEL);
    EXPECT_EQ(DVB_GetNextDBProgData(3, size, &record), DVB_ERR_NO_SUCH_CHANNEL);
    EXPECT_EQ(record.nChannel, 99);  // untouched by every failure
}

TEST_F(BoardExtensionTest, ClearEmptiesTheListButNotTheStoreUntilSaved)
{
    openAndLoad();
    setAll({makeRecord(1, "one"), makeRecord(2, "two")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    const std::string saved = readFile(storePath());

    ASSERT_EQ(DVB_ClearDBProgData(), DVB_OK);
    int count = -1;
    int highest = -1;
    ASSERT_EQ(DVB_GetDBProgCount(&count, &highest), DVB_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(readFile(storePath()), saved);
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    EXPECT_EQ(DVB_ClearDBProgData(), DVB_ERR_NOT_OPEN);
}

TEST_F(BoardExtensionTest, LoadFromReadsAnotherStoreFileAndSavesItOverTheStore)
{
    openAndLoad();
    setAll({makeRecord(1, "one"), makeRecord(2, "two")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    const std::string copy = folder() + "/copy.tsv";
    writeFile(copy, readFile(storePath()));
    ASSERT_EQ(DVB_DelDBProgData(1), DVB_OK);
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    const std::string saved = readFile(storePath());

    ASSERT_EQ(DVB_LoadDBProgDataFrom(copy.c_str()), DVB_OK);
    int count = 0;
    ASSERT_EQ(DVB_GetDBProgCount(&count, nullptr), DVB_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(readFile(storePath()), saved);  // untouched until a save
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_EQ(readFile(storePath()), readFile(copy));
}

TEST_F(BoardExtensionTest, LoadFromRefusesWhatLoadRefusesAndAMissingFileKeepingTheList)
{
    const std::string bad = folder() + "/bad.tsv";
    writeFile(bad, std::string(kStoreHeader) + "1\tname\n");
    EXPECT_EQ(DVB_LoadDBProgDataFrom(bad.c_str()), DVB_ERR_NOT_OPEN);
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    EXPECT_EQ(DVB_LoadDBProgDataFrom(nullptr), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_LoadDBProgDataFrom((folder() + "/none.tsv").c_str()), DVB_ERR_STORE_UNREADABLE);
    EXPECT_EQ(DVB_GetDBProgCount(nullptr, nullptr), DVB_ERR_NOT_LOADED);  // still unloaded
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    setAll({makeRecord(4, "four")});
    EXPECT_EQ(DVB_LoadDBProgDataFrom(bad.c_str()), DVB_ERR_STORE_MALFORMED);
    EXPECT_EQ(listContents().size(), 1u);
}

TEST_F(BoardExtensionTest, LoadBackupReadsAnOldListWithoutSavingIt)
{
    openAndLoad();
    setAll({makeRecord(1, "one")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);  // no store before: no backup
    setAll({makeRecord(2, "two")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);  // backup 1 holds channel 1 alone
    const std::string saved = readFile(storePath());

    int number = 0;
    ASSERT_EQ(DVB_GetNextDBBackup(0, &number, nullptr, nullptr), DVB_OK);
    ASSERT_EQ(DVB_LoadDBBackup(number), DVB_OK);
    EXPECT_EQ(listContents().size(), 1u);
    EXPECT_EQ(readFile(storePath()), saved);
    EXPECT_EQ(DVB_LoadDBBackup(number + 1), DVB_ERR_NO_SUCH_BACKUP);
    EXPECT_EQ(listContents().size(), 1u);  // kept after the failure
}

}  // namespace
