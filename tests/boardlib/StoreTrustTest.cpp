// Who may steer the store: symbolic links at the store path are followed
// once at Open Board (and the lock goes beside their target), links and
// FIFOs at the lock path are refused, and the store's folder must be one
// that nobody else can write, as ssh asks of ~/.ssh.

#include "BoardTest.h"

#include "boardlib/Board.h"
#include "boardlib/StoreLocation.h"
#include "platform/sys/PosixFileOps.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A user id that owns nothing on this machine, for files "of someone else".
constexpr uid_t kStranger = 54321;
// This is the id the forked child takes on; it differs from kStranger so that a folder owned by
// one belongs to somebody else for the other.
constexpr uid_t kOtherUser = 54322;

class StoreTrustTest : public BoardTest {
protected:
    std::string at(const std::string& name) const { return folder() + "/" + name; }

    // Overwrites any earlier value, so each row can name its own path; it has to run before the
    // open that should use it.
    void useStore(const std::string& path) const { ::setenv("DBDVBX_STORE", path.c_str(), 1); }

    // Uses lstat because stat would follow the link and report on its target instead. A missing
    // path gives false.
    static bool isLink(const std::string& path)
    {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    // A link whose target is missing counts as existing here, since lstat looks only at the name
    // itself.
    static bool exists(const std::string& path)
    {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0;
    }

    // Opens, loads, stores one entry as channel 1, saves and closes; the
    // first failing code.
    static DVBErrReturn saveOne(std::string_view name)
    {
        for (const auto step : {0, 1}) {
            const DVBErrReturn code = step == 0 ? DVB_OpenBoard(nullptr) : DVB_LoadDBProgData();
            if (code != DVB_OK)
                return code;
        }
        TunProgDataTag record = makeRecord(1, name);
        // The result is ignored: a first run has no channel 1 to delete, while a later run has
        // just loaded the one saved before.
        DVB_DelDBProgData(1);
        DVBErrReturn code = DVB_SetDBProgData(kTunProgDataSize, record);
        if (code == DVB_OK)
            code = DVB_SaveDBProgData();
        // The close result is dropped, so the caller gets the code of the set or the save.
        DVB_CloseBoard(nullptr);
        return code;
    }
};

// --- symbolic links at the store path -------------------------------------

struct LinkRow {
    const char* description;
    // Links to make in the test's folder: name -> target ("@" = the folder).
    std::vector<std::pair<std::string, std::string>> links;
    const char* store;   // the store path given, relative to the folder
    const char* target;  // the file that must hold the saved list; null: open fails with 13
};

// A save puts a new file in place by rename or exchange. Done at the link's own name, that would
// turn the link into a plain file, so each row checks both that the target holds the list and that
// the links are still links.
TEST_F(StoreTrustTest, ALinkedStoreIsWrittenThroughToItsTargetAndLockedThere)
{
    const LinkRow rows[] = {
        {"relative link", {{"link.tsv", "real.tsv"}}, "link.tsv", "real.tsv"},
        {"absolute link into another folder", {{"link.tsv", "@/sub/real.tsv"}}, "link.tsv", "sub/real.tsv"},
        {"a chain of links", {{"a.tsv", "b.tsv"}, {"b.tsv", "sub/../sub/real.tsv"}}, "a.tsv", "sub/real.tsv"},
        {"a linked folder on the way", {{"dirlink", "sub"}}, "dirlink/real.tsv", "sub/real.tsv"},
        {"a loop", {{"a.tsv", "b.tsv"}, {"b.tsv", "a.tsv"}}, "a.tsv", nullptr},
        {"a link to a folder name", {{"link.tsv", "sub/"}}, "link.tsv", nullptr},
        {"a link into a missing folder", {{"link.tsv", "nowhere/real.tsv"}}, "link.tsv", nullptr},
    };
    for (const LinkRow& row : rows) {
        SCOPED_TRACE(row.description);
        // Made for every row, even those that do not use it; the chain row needs it to exist,
        // because its target "sub/../sub/real.tsv" passes through it.
        ASSERT_EQ(::mkdir(at("sub").c_str(), 0700), 0);
        for (const auto& [name, target] : row.links) {
            // For example, "@/sub/real.tsv" loses its "@" and becomes folder() + "/sub/real.tsv".
            // Other targets are stored as they stand, and the system resolves them from the folder
            // that holds the link.
            const std::string resolved = target[0] == '@' ? folder() + target.substr(1) : target;
            ASSERT_EQ(::symlink(resolved.c_str(), at(name).c_str()), 0) << name;
        }
        useStore(at(row.store));

        if (!row.target) {
            EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNAVAILABLE);
        } else {
            // Twice: the first save makes the target, the second replaces it.
            ASSERT_EQ(saveOne("First"), DVB_OK);
            ASSERT_EQ(saveOne("Second"), DVB_OK);
            EXPECT_NE(readFile(at(row.target)).find("Second"), std::string::npos);
            for (const auto& link : row.links)
                EXPECT_TRUE(isLink(at(link.first))) << link.first << " was replaced by a file";
            // saveOne has closed the board by now, so this check also relies on the lock file
            // staying behind after a close.
            EXPECT_TRUE(exists(at(row.target) + ".lock"));
            // In the linked folder row the store path is "dirlink/real.tsv": its last part is a
            // plain file, and the name with ".lock" added reaches the target's own lock, which
            // must exist. Only a path that is itself a link can be checked for a missing lock.
            if (isLink(at(row.store))) {
                EXPECT_FALSE(exists(at(row.store) + ".lock")) << "a lock beside the link";
            }
        }
        DVB_CloseBoard(nullptr);
        std::filesystem::remove_all(at("sub"));
        for (const auto& [name, target] : row.links)
            ::unlink(at(name).c_str());
        // Clears what the saves left in the test's folder itself, such as real.tsv and its lock in
        // the first row, so the next row starts empty.
        for (const std::string& name : listFolder(folder()))
            std::filesystem::remove_all(at(name));
    }
}

// real.tsv is not made beforehand, so the link points to a missing file and the lock's place must
// come from the link's text alone.
TEST_F(StoreTrustTest, TwoPathsToOneStoreShareOneLock)
{
    ASSERT_EQ(::symlink("real.tsv", at("link.tsv").c_str()), 0);
    useStore(at("link.tsv"));
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);

    // A second board in this process through the other path: the lock
    // conflicts between two opens of one lock file, as between processes.
    useStore(at("real.tsv"));
    PosixFileOps ops;
    Board other(ops);
    EXPECT_EQ(other.open(nullptr), DVB_ERR_BUSY);
    useStore(at("./link.tsv"));
    EXPECT_EQ(other.open(nullptr), DVB_ERR_BUSY);
}

TEST_F(StoreTrustTest, ALinkOfSomeoneElseIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link that belongs to someone else";
    ASSERT_EQ(::symlink("real.tsv", at("link.tsv").c_str()), 0);
    // lchown changes the link itself; chown would follow it to real.tsv, which does not exist, and
    // fail.
    ASSERT_EQ(::lchown(at("link.tsv").c_str(), kStranger, kStranger), 0);
    useStore(at("link.tsv"));

    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNAVAILABLE);
    // The refusal must come before any lock or store file is made, so the link stays the only
    // entry.
    EXPECT_EQ(listFolder(folder()), std::set<std::string>{"link.tsv"});
}

// --- the lock file ----------------------------------------------------------

TEST_F(StoreTrustTest, ALockPathThatIsNotAPlainFileIsRefusedWithoutCreatingAnything)
{
    struct Row {
        const char* description;
        // Puts an obstacle at the lock path. The second argument is the test's folder, outside the
        // store's own, where "elsewhere" goes. Planters return void because the ASSERT macros
        // leave the function with a bare return.
        void (*plant)(const std::string& lock, const std::string& folder);
    };
    const Row rows[] = {
        {"a link to a missing file",
            [](const std::string& lock, const std::string& dir) {
                // An open that creates files and follows links would make "elsewhere" here; the
                // folder comparison after the open would show it.
                ASSERT_EQ(::symlink((dir + "/elsewhere").c_str(), lock.c_str()), 0);
            }},
        {"a link to an existing file",
            [](const std::string& lock, const std::string& dir) {
                writeFile(dir + "/elsewhere", "");
                ASSERT_EQ(::symlink((dir + "/elsewhere").c_str(), lock.c_str()), 0);
            }},
        {"a FIFO", [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        ASSERT_EQ(::mkdir(at("store").c_str(), 0700), 0);
        useStore(at("store/programs.tsv"));
        row.plant(at("store/programs.tsv.lock"), folder());
        // Taken after planting, so an "elsewhere" made by the planter is expected and one that
        // appears later is a failure.
        const std::set<std::string> before = listFolder(folder());

        EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNAVAILABLE);  // and returns: a FIFO does not hang it

        EXPECT_EQ(listFolder(folder()), before);
        EXPECT_EQ(listFolder(at("store")), std::set<std::string>{"programs.tsv.lock"});
        if (exists(at("elsewhere"))) {
            EXPECT_EQ(readFile(at("elsewhere")), "");
        }
        std::filesystem::remove_all(at("store"));
        ::unlink(at("elsewhere").c_str());
    }
}

// --- the store's folder -----------------------------------------------------

// Runs body as user `uid` in a forked child; its code, or -1.
template <typename Body>
int asUser(uid_t uid, Body body)
{
    int fds[2];
    // The pipe carries the whole int, where an exit status would keep only its low 8 bits.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    // The child leaves through _exit, so it never returns into the test runner or runs the exit
    // handlers it shares with the parent.
    if (pid == 0) {
        ::close(fds[0]);
        int code = -1;
        // The group changes first, because after setuid to an ordinary user the process may no
        // longer change it. If either call fails, body does not run and -1 is sent.
        if (::setgid(uid) == 0 && ::setuid(uid) == 0)
            code = body();
        [[maybe_unused]] const ssize_t written = ::write(fds[1], &code, sizeof code);
        ::_exit(0);
    }
    ::close(fds[1]);
    int code = -1;
    // The parent has closed its write end, so a child that dies before writing gives end of file
    // here instead of a hang, and the short read becomes -1.
    if (::read(fds[0], &code, sizeof code) != sizeof code)
        code = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return code;
}

struct FolderRow {
    const char* description;
    mode_t mode;
    DVBErrReturn expected;
};

// Write permission for the group or for others is enough for a refusal: 0703 fails through the 2
// within its last digit. The sticky bit lifts this, since it stops users from renaming or deleting
// files of others in the folder.
TEST_F(StoreTrustTest, AFolderOthersCanWriteIsRefusedUnlessItIsSticky)
{
    const FolderRow rows[] = {
        {"private", 0700, DVB_OK},
        {"readable by all", 0755, DVB_OK},
        {"writable by all", 0777, DVB_ERR_STORE_UNAVAILABLE},
        {"writable by others only", 0703, DVB_ERR_STORE_UNAVAILABLE},
        {"writable by the group", 0770, DVB_ERR_STORE_UNAVAILABLE},
        {"sticky and writable by all, as /tmp", 01777, DVB_OK},
    };
    for (const FolderRow& row : rows) {
        SCOPED_TRACE(row.description);
        ASSERT_EQ(::mkdir(at("store").c_str(), 0700), 0);
        // mkdir's mode is cut by the umask: under 022, 0777 would become 0755 and the row would
        // test the wrong case. chmod sets the exact bits.
        ASSERT_EQ(::chmod(at("store").c_str(), row.mode), 0);
        useStore(at("store/programs.tsv"));

        EXPECT_EQ(DVB_OpenBoard(nullptr), row.expected);

        if (row.expected != DVB_OK) {
            EXPECT_EQ(listFolder(at("store")), std::set<std::string>{}) << "no lock file in a refused folder";
        }
        // Accepted rows leave the board open, and the next row needs to start with a closed one.
        DVB_CloseBoard(nullptr);
        std::filesystem::remove_all(at("store"));
    }
}

// The target lies directly in the test's folder, where other tests open stores successfully, so it
// is the folder holding the link that causes the refusal.
TEST_F(StoreTrustTest, ALinkOutOfAWritableFolderIsNotFollowed)
{
    ASSERT_EQ(::mkdir(at("shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(at("shared").c_str(), 0777), 0);
    ASSERT_EQ(::symlink(at("real.tsv").c_str(), at("shared/link.tsv").c_str()), 0);
    useStore(at("shared/link.tsv"));

    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_ERR_STORE_UNAVAILABLE);
    EXPECT_FALSE(exists(at("real.tsv.lock")));
}

TEST_F(StoreTrustTest, AFolderOfSomeoneElseIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making folders of other users needs root";
    // The child runs as kOtherUser; it must be able to reach the folders.
    ASSERT_EQ(::chmod(folder().c_str(), 0711), 0);
    struct Row {
        const char* description;
        uid_t owner;
        DVBErrReturn expected;
    };
    // The mode is 01777 in all three rows, so only the owner decides. Sticky does not help against
    // a stranger who owns the folder, because the owner may still rename and delete anything in
    // it.
    const Row rows[] = {
        {"the user's own", kOtherUser, DVB_OK},
        {"root's, sticky as /tmp", 0, DVB_OK},
        {"a stranger's, sticky as /tmp", kStranger, DVB_ERR_STORE_UNAVAILABLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        ASSERT_EQ(::mkdir(at("store").c_str(), 0700), 0);
        ASSERT_EQ(::chmod(at("store").c_str(), 01777), 0);
        ASSERT_EQ(::chown(at("store").c_str(), row.owner, row.owner), 0);
        useStore(at("store/programs.tsv"));

        // The child inherits DBDVBX_STORE through the fork and opens a Board of its own under the
        // new user id.
        const int code = asUser(kOtherUser, [] {
            PosixFileOps ops;
            Board board(ops);
            return static_cast<int>(board.open(nullptr));
        });

        EXPECT_EQ(code, static_cast<int>(row.expected));
        std::filesystem::remove_all(at("store"));
    }
}

// The owner here is neither root nor the caller's own id in any other sense; root is exempt from
// the rule that refuses a stranger's folder to an ordinary user.
TEST_F(StoreTrustTest, RootMayOpenTheStoreOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root only";
    ASSERT_EQ(::mkdir(at("store").c_str(), 0700), 0);
    ASSERT_EQ(::chown(at("store").c_str(), kOtherUser, kOtherUser), 0);
    useStore(at("store/programs.tsv"));

    EXPECT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
}

// --- HOME -------------------------------------------------------------------

TEST_F(StoreTrustTest, ARelativeHomeGivesWayToTheAccountsHome)
{
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied into a string at once, because getpwuid returns static storage that a later lookup
    // may overwrite.
    const std::string expected = std::string(account->pw_dir) + "/.local/share/quorvel/programs.tsv";
    ::unsetenv("DBDVBX_STORE");
    ::unsetenv("XDG_DATA_HOME");
    // No shell is involved, so "~" stays a literal relative name. The empty string covers a HOME
    // that is set but holds nothing.
    for (const char* home : {"relative/home", "./home", "~", ""}) {
        SCOPED_TRACE(home);
        ::setenv("HOME", home, 1);
        const std::optional<StoreLocation> location = StoreLocation::fromEnvironment();
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(location->storePath(), expected);
    }
}

}  // namespace
