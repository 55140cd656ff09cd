// What the store file must survive: things at the store path that are not a
// regular file, a store too large or truncated to nothing, modes that must
// not be copied, another user's store saved by root, and the leftovers of a
// killed save.

#include "BoardTest.h"

#include "boardlib/BoardLock.h"
#include "boardlib/StoreFile.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The tests change the store path behind an open board with plain system calls, then check what
// the next DVB call does with it.
class StoreFileSafetyTest : public BoardTest {
protected:
    std::string at(const std::string& name) const { return folder() + "/" + name; }

    // Has to match the record that loadKnownList sets, since the tests compare the list in memory
    // with it.
    static std::vector<ProgramEntry> knownList() { return {ProgramEntry::fromRecord(makeRecord(5, "Five"))}; }

    // Leaves the board loaded with knownList(), saved to the store.
    void loadKnownList() const
    {
        ::unlink(storePath().c_str());
        // The board must be closed on entry and stays open afterwards, so the caller closes it
        // before the next row. The unlink before this may fail when there is no store yet; that is
        // fine.
        openAndLoad();
        setAll({makeRecord(5, "Five")});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    }

    // Uses lstat, not stat, so a symbolic link is reported as itself and not as its target.
    static struct stat lstatOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
};

struct PlantRow {
    const char* description;
    // Puts something at the store path; false when this machine cannot.
    bool (*plant)(const std::string& store);
    DVBErrReturn load;
};

TEST_F(StoreFileSafetyTest, LoadRefusesWhatIsNotAWholeRegularStoreAndKeepsTheList)
{
    // The link row points at an intact store, so it is refused for being a link and not for its
    // content. The file of 0 bytes counts as malformed, not as an empty list.
    const PlantRow rows[] = {
        {"a FIFO (no writer: an open that waits would hang)",
            [](const std::string& store) { return ::unlink(store.c_str()) == 0 && ::mkfifo(store.c_str(), 0600) == 0; },
            DVB_ERR_STORE_UNREADABLE},
        {"a character device like /dev/zero (endless bytes)",
            [](const std::string& store) {
                // On Linux, major 1 and minor 5 are the numbers of /dev/zero. Making a device node
                // needs privileges, so an ordinary user ends up in the "cannot make it here"
                // branch.
                return ::unlink(store.c_str()) == 0 && ::mknod(store.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0;
            },
            DVB_ERR_STORE_UNREADABLE},
        {"a folder",
            [](const std::string& store) { return ::unlink(store.c_str()) == 0 && ::mkdir(store.c_str(), 0700) == 0; },
            DVB_ERR_STORE_UNREADABLE},
        {"a link planted after Open Board",
            [](const std::string& store) {
                return ::rename(store.c_str(), (store + ".real").c_str()) == 0
                    && ::symlink((store + ".real").c_str(), store.c_str()) == 0;
            },
            DVB_ERR_STORE_UNREADABLE},
        {"0 bytes", [](const std::string& store) { return ::truncate(store.c_str(), 0) == 0; },
            DVB_ERR_STORE_MALFORMED},
        {"a sparse file one byte above the ceiling",
            [](const std::string& store) {
                // Growing a file with truncate writes no data, so the size is over the limit by
                // one byte while hardly any disk space is used.
                return ::truncate(store.c_str(), static_cast<off_t>(StoreFile::kMaxStoreBytes) + 1) == 0;
            },
            DVB_ERR_STORE_TOO_LARGE},
    };
    for (const PlantRow& row : rows) {
        SCOPED_TRACE(row.description);
        // Has to come before planting: the board is open with a good list by then, so the load
        // below is the first to meet the planted thing.
        loadKnownList();
        if (!row.plant(storePath())) {
            // Marks the test as failed but goes on with the other rows. The board must still be
            // closed, or the next loadKnownList would meet one that is open.
            ADD_FAILURE() << "cannot make it here";  // root in CI can make every one
            ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
            continue;
        }

        EXPECT_EQ(DVB_LoadDBProgData(), row.load);

        EXPECT_EQ(listContents(), knownList());
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        // Takes an empty folder as well as a file, and a link without its target, where unlink
        // would fail on the folder and leave it in the way of the next row.
        std::filesystem::remove(storePath());
        ::unlink((storePath() + ".real").c_str());
    }
}

TEST_F(StoreFileSafetyTest, SaveDoesNotReplaceWhatIsNotARegularFile)
{
    loadKnownList();
    ASSERT_EQ(::unlink(storePath().c_str()), 0);
    // A rename onto a FIFO succeeds without complaint, so the save has to look at what is there
    // before it replaces it.
    ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);

    EXPECT_EQ(DVB_SaveDBProgData(), DVB_ERR_STORE_NOT_WRITTEN);

    EXPECT_TRUE(S_ISFIFO(lstatOf(storePath()).st_mode));
}

struct ModeRow {
    mode_t before;
    mode_t after;
};

TEST_F(StoreFileSafetyTest, TheNewStoreKeepsThePermissionBitsButNeverSetId)
{
    // The read, write and execute bits carry over; the set-user-ID, set-group-ID and sticky bits
    // are dropped. So 06640 becomes 0640 and 01644 becomes 0644.
    const ModeRow rows[] = {
        {0600, 0600},
        {0640, 0640},
        {0604, 0604},
        {0666, 0666},
        {04755, 0755},
        {02660, 0660},
        {06640, 0640},
        {01644, 0644},
    };
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::oct << row.before);
        loadKnownList();
        ASSERT_EQ(::chmod(storePath().c_str(), row.before), 0);

        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);

        // The mask removes the file type but keeps the three special bits; with 0777 a set-ID bit
        // that was copied would go unnoticed.
        EXPECT_EQ(lstatOf(storePath()).st_mode & 07777, row.after);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    }
}

TEST_F(StoreFileSafetyTest, ALinkedStoreKeepsItsTargetsModeAndStaysALink)
{
    // A header alone is a store without entries, which openAndLoad accepts. The link is in place
    // before the board opens, unlike the one planted later in the load test, and is followed.
    writeFile(at("target.tsv"), std::string(kStoreHeader));
    ASSERT_EQ(::chmod(at("target.tsv").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("target.tsv", storePath().c_str()), 0);
    openAndLoad();
    setAll({makeRecord(1, "One")});

    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);

    EXPECT_TRUE(S_ISLNK(lstatOf(storePath()).st_mode));
    EXPECT_EQ(lstatOf(at("target.tsv")).st_mode & 07777, 0640u);
    EXPECT_NE(readFile(at("target.tsv")).find("One"), std::string::npos);
}

TEST_F(StoreFileSafetyTest, RootSavingAUsersStoreKeepsItsOwnerAndGroup)
{
    // Giving a file to another user takes root, so elsewhere the test is skipped, not failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root only";
    constexpr uid_t kUser = 54322;
    constexpr gid_t kGroup = 54323;
    // The folder belongs to the user too, as in a real home folder; root then creates the new
    // store in it, which would be root's own if the save did not hand it over.
    ASSERT_EQ(::chown(folder().c_str(), kUser, kGroup), 0);
    loadKnownList();
    ASSERT_EQ(::chown(storePath().c_str(), kUser, kGroup), 0);
    ASSERT_EQ(::chmod(storePath().c_str(), 0640), 0);
    setAll({makeRecord(6, "Six")});

    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);

    const struct stat info = lstatOf(storePath());
    EXPECT_EQ(info.st_uid, kUser);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_NE(readFile(storePath()).find("Six"), std::string::npos);
}

// --- leftovers of a killed save ----------------------------------------------

struct LeftoverRow {
    // One name put in the folder before Open Board, the kind of thing it is, and whether Open
    // Board may remove it.
    const char* name;
    enum Kind { File, Folder, Link, Fifo } kind;
    bool removed;
};

TEST_F(StoreFileSafetyTest, OpenBoardRemovesTheLeftoversOfAKilledSaveAndNothingElse)
{
    // What goes is a regular file named with a dot, the store's name, a dot and exactly six
    // letters or digits, with or without ".old". Five or seven characters, a hyphen or another
    // store's name keep a file, and so does being a folder, link or FIFO under a matching name.
    const LeftoverRow rows[] = {
        {".programs.tsv.AbC123", LeftoverRow::File, true},
        {".programs.tsv.q1W2e3", LeftoverRow::File, true},
        {".programs.tsv.AbC123.old", LeftoverRow::File, true},
        {".programs.tsv.AbC12", LeftoverRow::File, false},
        {".programs.tsv.AbC1234", LeftoverRow::File, false},
        {".programs.tsv.AbC123.older", LeftoverRow::File, false},
        {".programs.tsv.Ab-123", LeftoverRow::File, false},
        {".other.tsv.AbC123", LeftoverRow::File, false},
        {"programs.tsv.AbC123", LeftoverRow::File, false},
        {".programs.tsv.~1~", LeftoverRow::File, false},
        {"programs.tsv.~1~", LeftoverRow::File, false},
        {".programs.tsv.DDDDDD", LeftoverRow::Folder, false},
        {".programs.tsv.LLLLLL", LeftoverRow::Link, false},
        {".programs.tsv.FFFFFF", LeftoverRow::Fifo, false},
    };
    writeFile(at("kept"), "the target of a link");
    for (const LeftoverRow& row : rows) {
        const std::string path = at(row.name);
        switch (row.kind) {
        case LeftoverRow::File:
            writeFile(path, "left over");
            break;
        case LeftoverRow::Folder:
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            break;
        case LeftoverRow::Link:
            ASSERT_EQ(::symlink("kept", path.c_str()), 0);
            break;
        case LeftoverRow::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        }
    }

    // Someone else holds the board: a save of theirs may be under way, so
    // nothing goes.
    BoardLock other;
    // Takes the same lock file through a second BoardLock in this process, which is enough for
    // Open Board to find the board busy.
    ASSERT_EQ(other.acquire(storePath() + ".lock"), BoardLock::Outcome::Locked);
    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_BUSY);
    for (const LeftoverRow& row : rows) {
        struct stat info {};
        EXPECT_EQ(::lstat(at(row.name).c_str(), &info), 0) << row.name << " went while the board was busy";
    }
    // Must come before the next Open Board, which would otherwise be refused again and remove
    // nothing.
    other.release();

    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);

    for (const LeftoverRow& row : rows) {
        struct stat info {};
        // A failing lstat means the name is gone. The link row is judged by the link itself,
        // whatever its target.
        EXPECT_EQ(::lstat(at(row.name).c_str(), &info) != 0, row.removed) << row.name;
    }
    // Shows that the cleanup did not reach through the link to the file behind it.
    EXPECT_EQ(readFile(at("kept")), "the target of a link");
}

}  // namespace
