// A store on a read-only filesystem: Open Board works without creating the
// lock file, Load Prog's reads the list, and Save Prog's fails with its code
// and changes nothing. The filesystem is a tmpfs remounted read-only, so the
// test runs where it may mount (as root) and skips elsewhere.

#include "BoardTest.h"

#include "boardlib/Board.h"
#include "platform/sys/PosixFileOps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

class StoreReadOnlyTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        m_mount = folder() + "/ro";
        ASSERT_EQ(::mkdir(m_mount.c_str(), 0700), 0);
        if (::mount("tmpfs", m_mount.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0) {
            const int error = errno;
            m_mount.clear();
            GTEST_SKIP() << "this process may not mount a tmpfs: " << std::strerror(error);
        }
    }
    void TearDown() override
    {
        DVB_CloseBoard(nullptr);
        if (!m_mount.empty())
            ::umount2(m_mount.c_str(), MNT_DETACH);
        BoardTest::TearDown();
    }

    const std::string& mountPoint() const { return m_mount; }

    // Everything written so far stays; nothing can be written from now on.
    void makeReadOnly() const
    {
        ASSERT_EQ(::mount(nullptr, m_mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr), 0)
            << std::strerror(errno);
    }

private:
    std::string m_mount;
};

struct ReadOnlyRow {
    const char* description;
    bool store;     // a store with one entry is there
    bool lockFile;  // the lock file is there
};

TEST_F(StoreReadOnlyTest, OpensAndLoadsButDoesNotSave)
{
    const ReadOnlyRow rows[] = {
        {"store and lock file", true, true},
        {"store without lock file", true, false},
        {"neither: the empty list", false, false},
    };
    for (const ReadOnlyRow& row : rows) {
        SCOPED_TRACE(row.description);
        const std::string dir = mountPoint() + "/" + std::to_string(&row - rows);
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        const std::string store = dir + "/programs.tsv";
        ::setenv("DBDVBX_STORE", store.c_str(), 1);
        if (row.store) {
            openAndLoad();
            setAll({makeRecord(7, "Seven")});
            ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
            ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        }
        if (!row.lockFile)
            ::unlink((store + ".lock").c_str());
        const std::set<std::string> before = listFolder(dir);
        const std::string text = row.store ? readFile(store) : std::string();
        makeReadOnly();

        ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
        ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
        int count = -1;
        ASSERT_EQ(DVB_GetDBProgCount(&count, nullptr), DVB_OK);
        EXPECT_EQ(count, row.store ? 1 : 0);
        TunProgDataTag extra = makeRecord(8, "Eight");
        ASSERT_EQ(DVB_SetDBProgData(kTunProgDataSize, extra), DVB_OK);

        EXPECT_EQ(DVB_SaveDBProgData(), DVB_ERR_STORE_NOT_WRITTEN);
        EXPECT_EQ(DVB_GetDBProgCount(&count, nullptr), DVB_OK);
        EXPECT_EQ(count, row.store ? 2 : 1) << "the list is kept for another try";
        if (row.lockFile) {
            // An existing lock file is locked all the same.
            PosixFileOps ops;
            Board other(ops);
            EXPECT_EQ(other.open(nullptr), DVB_ERR_BUSY);
        }
        EXPECT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        EXPECT_EQ(listFolder(dir), before);
        if (row.store) {
            EXPECT_EQ(readFile(store), text);
        }
        ASSERT_EQ(::mount(nullptr, mountPoint().c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr), 0);
    }
}

TEST_F(StoreReadOnlyTest, AMissingFolderOnAReadOnlyFilesystemCannotBeSetUp)
{
    makeReadOnly();
    ::setenv("DBDVBX_STORE", (mountPoint() + "/missing/programs.tsv").c_str(), 1);

    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNAVAILABLE);
}

}  // namespace
