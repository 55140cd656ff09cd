// What the atomic replace keeps (permission bits, owner), what it refuses
// (anything but a regular file), where it runs the caller's hook, and that a
// failure at any one filesystem step leaves the old file and nothing else.

#include "SysTest.h"

#include "platform/sys/AtomicReplace.h"
#include "platform/sys/PosixFileOps.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Problem = FileError::Problem;
using Step = FileError::Step;
using Options = AtomicReplace::Options;

// Whether exchange works or fails with EINVAL. The tests run both, because the new file then takes
// its name by another call: exchange in the first case, rename in the second.
enum class Swap { Supported, Unsupported };

// The real filesystem, each call logged by name; call number failAt
// (counting from 0) fails with EIO. Without swap every exchange reports
// EINVAL, as on a filesystem that cannot, and is not counted as a call.
class LoggingFileOps : public PosixFileOps {
public:
    // The default of -1 never equals a call number, since those count up from 0, so such an object
    // only logs.
    explicit LoggingFileOps(int failAt = -1, Swap swap = Swap::Supported) : m_failAt(failAt), m_swap(swap) {}

    std::vector<std::string> log;

    // True once the call numbered failAt has been made. m_calls is the count of calls so far, so
    // failAt 3 needs it to reach 4. The failure test takes false to mean that the whole
    // replacement used fewer calls than that.
    bool failed() const { return m_calls > m_failAt && m_failAt >= 0; }
    // Position of the first call of that name. A name that was not logged gives log.size(), one
    // past the last index, which the last checks of the sticky-error test use to show that a call
    // was not made.
    std::ptrdiff_t indexOf(std::string_view name) const
    {
        return std::find(log.begin(), log.end(), name) - log.begin();
    }

    int createTemp(std::string& templ) override { return call("createTemp") ? PosixFileOps::createTemp(templ) : -1; }
    int setMode(int fd, mode_t mode) override { return call("setMode") ? PosixFileOps::setMode(fd, mode) : -1; }
    int setOwner(int fd, uid_t owner, gid_t group) override
    {
        return call("setOwner") ? PosixFileOps::setOwner(fd, owner, group) : -1;
    }
    ssize_t write(int fd, const char* data, std::size_t size) override
    {
        // At most 1000 bytes go out per call, so the 5000-byte texts below need at least five
        // writes and a failure can fall between two parts of one file.
        return call("write") ? PosixFileOps::write(fd, data, std::min<std::size_t>(size, 1000)) : -1;
    }
    int sync(int fd) override { return call("sync") ? PosixFileOps::sync(fd) : -1; }
    int close(int fd) override
    {
        const int closed = PosixFileOps::close(fd);  // the descriptor goes either way
        return call("close") ? closed : -1;
    }
    int link(const std::string& from, const std::string& to) override
    {
        return call("link") ? PosixFileOps::link(from, to) : -1;
    }
    int rename(const std::string& from, const std::string& to) override
    {
        return call("rename") ? PosixFileOps::rename(from, to) : -1;
    }
    int exchange(const std::string& first, const std::string& second) override
    {
        if (m_swap == Swap::Unsupported) {
            errno = EINVAL;
            return -1;
        }
        return call("exchange") ? PosixFileOps::exchange(first, second) : -1;
    }
    int syncFolder(const std::string& folder) override
    {
        return call("syncFolder") ? PosixFileOps::syncFolder(folder) : -1;
    }
    int remove(const std::string& path) override { return call("remove") ? PosixFileOps::remove(path) : -1; }

private:
    // False (errno EIO) for the call that must fail.
    bool call(const char* name)
    {
        // Logged before the outcome is decided, so the call that fails is in the log as well.
        log.emplace_back(name);
        // The counter moves on even for the failing call, so exactly one call fails and the
        // clean-up calls that follow it work again.
        if (m_calls++ != m_failAt)
            return true;
        errno = EIO;
        return false;
    }

    int m_failAt;
    Swap m_swap;
    int m_calls = 0;
};

class AtomicReplaceTest : public SysTest {
protected:
    mode_t modeOf(const std::string& path) const
    {
        // lstat looks at the name itself: a symbolic link shows up as a link, not as the file it
        // leads to. The refusal and the followed-link tests both depend on that.
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode;
    }

    // A hook that hard-links the old file to "kept", as the store keeps its
    // backups, and logs "hook".
    AtomicReplace::Hook keepingHook(LoggingFileOps& ops) const
    {
        // The lambda holds this and ops by reference, so the hook must not outlive either. It
        // links through the FileOps handed to it, so when that is the logging one, the link is a
        // numbered step that can fail like the others.
        return [this, &ops](FileOps& with, const std::string& old) -> FileResult<std::string> {
            // Put straight into the log without call(), so the marker does not shift the numbers
            // that failAt counts.
            ops.log.emplace_back("hook");
            if (with.link(old, at("kept")) != 0)
                return FileError::fromErrno(Step::Hook);
            // Returns the name it made. When a later step fails, that name has to be gone again,
            // as the failure test checks.
            return at("kept");
        };
    }
};

// One replacement: the bits of the old file, if there is one, the wish for a new file's mode, the
// umask in force, and the bits expected afterwards.
struct ModeRow {
    std::optional<mode_t> existing;  // nullopt: a new file
    AtomicReplace::NewMode newMode;
    mode_t umask;
    mode_t expected;
};

TEST_F(AtomicReplaceTest, ANewFileGetsItsModeAndAnOldOneKeepsItsBitsButNeverSetId)
{
    using NewMode = AtomicReplace::NewMode;
    // A new file under NewMode::Umask gets 0666 without the umask's bits: 0644 for 022, 0600 for
    // 077. Private gives 0600. An old file keeps only its 0777 bits, whatever the umask or
    // newMode: 0640 stays 0640 under 077, 04755 becomes 0755, and 01644 loses its sticky bit.
    const ModeRow rows[] = {
        {std::nullopt, NewMode::Private, 022, 0600},
        {std::nullopt, NewMode::Umask, 022, 0644},
        {std::nullopt, NewMode::Umask, 077, 0600},
        {0640, NewMode::Umask, 077, 0640},
        {0604, NewMode::Private, 022, 0604},
        {04755, NewMode::Private, 022, 0755},
        {02660, NewMode::Private, 022, 0660},
        {01644, NewMode::Umask, 022, 0644},
    };
    // The umask belongs to the whole process, so the old one is kept here and put back after the
    // last row.
    const mode_t saved = ::umask(022);
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::oct << row.existing.value_or(0) << " umask " << row.umask);
        ::unlink(target().c_str());
        // chmod does not apply the umask, so the old file has exactly the row's bits even though
        // the mask of the row before is still in force while it is written.
        if (row.existing) {
            writeFile(target(), "old");
            ASSERT_EQ(::chmod(target().c_str(), *row.existing), 0);
        }
        ::umask(row.umask);
        PosixFileOps ops;

        ASSERT_TRUE(AtomicReplace::replace(ops, target(), "new", {.newMode = row.newMode}));

        // 07777 drops the file type but keeps set-id and sticky, so one of those bits surviving
        // would fail the comparison.
        EXPECT_EQ(modeOf(target()) & 07777, row.expected);
        EXPECT_EQ(readFile(target()), "new");
    }
    ::umask(saved);
}

// make is a plain function pointer, so the lambdas in the table cannot capture anything and get
// the path as an argument.
struct RefusalRow {
    const char* description;
    // Puts something at path; false when this machine cannot.
    bool (*make)(const std::string& path);
    Problem problem;
};

TEST_F(AtomicReplaceTest, WhatIsNotARegularFileIsRefusedAndNothingIsTouched)
{
    // The link in the last row leads nowhere, so its refusal must come from the link itself and
    // not from a look at its target.
    const RefusalRow rows[] = {
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }, Problem::Folder},
        {"a FIFO (a rename over it would replace it)",
            [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, Problem::NotRegular},
        {"a link, where links are refused",
            [](const std::string& path) { return ::symlink("elsewhere", path.c_str()) == 0; }, Problem::Link},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.description);
        // The description doubles as the file name, which gives each row its own path. A
        // description must therefore contain no slash.
        const std::string path = at(row.description);
        ASSERT_TRUE(row.make(path));
        const mode_t before = modeOf(path);
        const std::set<std::string> namesBefore = names();
        LoggingFileOps ops;

        AtomicReplace file(ops, path, Options{});
        const FileResult<> begun = file.begin();

        ASSERT_FALSE(begun);
        EXPECT_EQ(begun.error().step, Step::Look);
        EXPECT_EQ(begun.error().problem, row.problem);
        // An empty log means the refusal came before the first operation, so not even a temporary
        // file was made and removed again.
        EXPECT_EQ(ops.log, std::vector<std::string>{});
        EXPECT_EQ(modeOf(path), before);
        EXPECT_EQ(names(), namesBefore);
    }
    // None of these paths ends in a file name. The folder exists and "sub" does not, yet both give
    // the same problem, so it is the form of the path that decides.
    for (const std::string& path : {std::string(), folder() + "/", at("sub/")}) {
        PosixFileOps ops;
        const FileResult<> replaced = AtomicReplace::replace(ops, path, "new", Options{});
        ASSERT_FALSE(replaced) << path;
        EXPECT_EQ(replaced.error().problem, Problem::NotAFileName) << path;
    }
}

TEST_F(AtomicReplaceTest, AFollowedLinkGivesItsTargetsModeAndTheNewFileTakesTheLinksName)
{
    writeFile(at("real"), "old");
    ASSERT_EQ(::chmod(at("real").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real", target().c_str()), 0);
    PosixFileOps ops;

    ASSERT_TRUE(AtomicReplace::replace(ops, target(), "new", {.links = AtomicReplace::Links::Follow}));

    // modeOf does not follow links, so a regular file here proves that the link itself was
    // replaced; "real" keeps its old text.
    EXPECT_TRUE(S_ISREG(modeOf(target())));
    EXPECT_EQ(modeOf(target()) & 07777, 0640u);
    EXPECT_EQ(readFile(target()), "new");
    EXPECT_EQ(readFile(at("real")), "old");
}

TEST_F(AtomicReplaceTest, TheHookRunsOnTheFlushedFileBeforeTheSwapAndItsNameStays)
{
    // Five times what one write takes, so a hook run before the last write would not find the
    // whole text in the new file.
    const std::string newText(5000, 'n');
    for (const Swap swap : {Swap::Supported, Swap::Unsupported}) {
        SCOPED_TRACE(swap == Swap::Supported ? "swap" : "no swap");
        // Each pass starts with the old file and no "kept": a leftover from the first pass would
        // make the hook's link fail with EEXIST.
        writeFile(target(), "old");
        ::unlink(at("kept").c_str());
        LoggingFileOps ops(-1, swap);
        bool sawBoth = false;
        const AtomicReplace::Hook keep = keepingHook(ops);
        const AtomicReplace::Hook hook = [&](FileOps& with, const std::string& old) {
            // The old file still in place, the new one whole beside it.
            for (const std::string& name : names()) {
                // The temporary file is known by its ".target." prefix. If there is none, sawBoth
                // stays false and the check after the replacement fails.
                if (name.starts_with(".target."))
                    sawBoth = readFile(at(name)) == newText && readFile(old) == "old";
            }
            return keep(with, old);
        };

        ASSERT_TRUE(AtomicReplace::replace(ops, target(), newText, Options{}, hook));

        EXPECT_TRUE(sawBoth);
        EXPECT_EQ(readFile(target()), newText);
        EXPECT_EQ(readFile(at("kept")), "old");
        // Neither way of swapping may leave the temporary name behind, also when an exchange has
        // moved the old file under it.
        EXPECT_EQ(names(), (std::set<std::string>{"kept", "target"}));
        // The step that puts the new file in place. The checks below compare first occurrences:
        // flushed and closed, then hook, then swap, and only then the folder's sync, which makes
        // the new name last.
        const auto swapped = ops.indexOf(swap == Swap::Supported ? "exchange" : "rename");
        EXPECT_LT(ops.indexOf("sync"), ops.indexOf("hook"));
        EXPECT_LT(ops.indexOf("close"), ops.indexOf("hook"));
        EXPECT_LT(ops.indexOf("hook"), swapped);
        EXPECT_LT(swapped, ops.indexOf("syncFolder"));
    }
}

struct FailureMode {
    const char* description;
    Swap swap;
    bool hook;
    bool existing;
};

// Each round empties the folder, sets up the old file and runs the same replacement with the next
// call failing, until a round ends without reaching its failing call.
TEST_F(AtomicReplaceTest, AFailureAtAnyStepLeavesTheOldFileAndNothingElse)
{
    const FailureMode modes[] = {
        {"swap, hook", Swap::Supported, true, true},
        {"swap, no hook", Swap::Supported, false, true},
        {"no swap, hook", Swap::Unsupported, true, true},
        {"no swap, no hook", Swap::Unsupported, false, true},
        {"a new file", Swap::Supported, true, false},
    };
    const std::string newText(5000, 'n');
    for (const FailureMode& mode : modes) {
        SCOPED_TRACE(mode.description);
        int failures = 0;
        // Has no bound of its own: if a replacement makes 12 calls, failAt 0 to 11 each hit one,
        // and round 12 is the first where failed() is false and the loop ends.
        for (int failAt = 0;; ++failAt) {
            SCOPED_TRACE("call " + std::to_string(failAt) + " fails");
            for (const std::string& name : names())
                ::unlink(at(name).c_str());
            if (mode.existing)
                writeFile(target(), "old");
            // Taken after the set-up: "target" alone, or nothing in the new-file mode. A leftover
            // temporary file or "kept" would make the sets differ.
            const std::set<std::string> before = names();
            LoggingFileOps ops(failAt, mode.swap);
            const AtomicReplace::Hook hook = mode.hook ? keepingHook(ops) : AtomicReplace::Hook();

            const FileResult<> replaced = AtomicReplace::replace(ops, target(), newText, Options{}, hook);

            if (!ops.failed()) {
                ASSERT_TRUE(replaced);  // every call ran: the last step is behind us
                EXPECT_EQ(readFile(target()), newText);
                break;
            }
            if (replaced)
                continue;  // a leftover's removal after the swap failed
            ++failures;
            EXPECT_EQ(names(), before);
            if (mode.existing) {
                EXPECT_EQ(readFile(target()), "old");
            }
        }
        // Keeps the loop from passing without testing much: creating the file and at least five
        // writes already make six steps that must fail.
        EXPECT_GE(failures, 6) << "a replacement has more steps than that";
    }
}

TEST_F(AtomicReplaceTest, WithoutACommitTheTargetStaysAndTheFirstErrorSticks)
{
    writeFile(target(), "old");
    {
        // The inner block ends without a commit, so the destructor has to remove the half-written
        // temporary file and leave the target alone.
        LoggingFileOps ops;
        AtomicReplace file(ops, target(), Options{});
        ASSERT_TRUE(file.begin());
        ASSERT_TRUE(file.write("half of the"));
    }
    EXPECT_EQ(names(), std::set<std::string>{"target"});

    // The third call is the first write.
    LoggingFileOps ops(2);
    AtomicReplace file(ops, target(), Options{});
    ASSERT_TRUE(file.begin());
    const FileResult<> written = file.write("new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().step, Step::Write);
    EXPECT_EQ(written.error().error, EIO);

    // The commit after a failed write must report that write's error again and do nothing further,
    // or a cut-off text could take the target's place.
    const FileResult<> committed = file.commit();

    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error().step, Step::Write);
    // An index equal to the log's size means that sync was not called.
    EXPECT_EQ(ops.indexOf("sync"), static_cast<std::ptrdiff_t>(ops.log.size()));
    EXPECT_EQ(readFile(target()), "old");
    // file is still alive here, so the temporary file must already be gone before the destructor
    // runs.
    EXPECT_EQ(names(), std::set<std::string>{"target"});
}

TEST_F(AtomicReplaceTest, RootKeepsAnotherUsersOwnershipUnlessAskedNotTo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as root only";
    constexpr uid_t kUser = 54322;
    constexpr gid_t kGroup = 54323;
    // With Keep the new file gets the old one's user and group. With Ours it belongs to the
    // running process, which is user 0 because the test is skipped for others.
    for (const AtomicReplace::Owner owner : {AtomicReplace::Owner::Keep, AtomicReplace::Owner::Ours}) {
        writeFile(target(), "old");
        ASSERT_EQ(::chown(target().c_str(), kUser, kGroup), 0);
        PosixFileOps ops;

        ASSERT_TRUE(AtomicReplace::replace(ops, target(), "new", {.owner = owner}));

        struct stat info {};
        ASSERT_EQ(::stat(target().c_str(), &info), 0);
        const bool kept = owner == AtomicReplace::Owner::Keep;
        EXPECT_EQ(info.st_uid, kept ? kUser : 0u);
        EXPECT_EQ(info.st_gid, kept ? kGroup : ::getegid());
    }
}

}  // namespace
