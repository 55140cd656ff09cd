// quorvel-store export.

#include "ToolTest.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the export command and judges it from outside: by exit status, by what it prints and by
// what the folder holds afterwards. A test fills the store with writeStore, runs the tool, then
// compares the target's text and the folder's names, so a stray temporary file shows up as one
// name too many. Tests of a failing write plant an old target with writeOldList and look at it
// again with expectOldList. FileSizeLimit and UnwritableFolder disturb the process or a folder for
// one scope only and undo it before the results are checked.
class ExportTest : public ToolTest {
protected:
    // A directory is iterated in no fixed order, so the names are sorted before a test compares
    // them with a literal list. Dot files are included, which is what makes a leftover such as
    // ".list.conf.Ab3xYz" visible; "." and ".." are not.
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder()))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A long list of every delivery system, with gaps in the numbers
    // close together and every 997 entries.
    static std::vector<TunProgDataTag> longList(std::size_t count)
    {
        std::vector<TunProgDataTag> entries;
        entries.reserve(count);
        int channel = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The conditional applies to the whole chain of ||, so the number grows by 3 at a gap
            // and by 1 elsewhere. Entry 0 gets channel 1, entry 995 channel 996 and entry 996
            // channel 999. The gaps at 16384 and 16390 lie six entries apart: 16416 is followed by
            // 16419, and 16424 by 16427.
            channel += i == 16384 || i == 16390 || i % 997 == 996 ? 3 : 1;
            const std::string name = "Programme " + std::to_string(i);
            // The kind follows the index, not the channel number, so neighbouring entries differ
            // in delivery system even across a gap.
            entries.push_back(i % 3 == 0 ? satellite(channel, name)
                    : i % 3 == 1         ? cable(channel, name)
                                         : terrestrial(channel, name));
        }
        return entries;
    }

    // The old file that a failed export must leave as it was.
    void writeOldList(const std::string& target) const
    {
        writeFile(target, "old list\n");
        // An ASSERT in a helper leaves only the helper, so a failed chmod marks the test as failed
        // but does not stop it.
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    }
    // Checks the mode as well as the text: a file recreated with the same words but default
    // permissions would still be a change.
    void expectOldList(const std::string& target) const
    {
        EXPECT_EQ(readFile(target), "old list\n");
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
        // bits, so an added special bit would be noticed too.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
};

// The text after "entries" in the report: the losses, the same whichever
// way the export went.
std::string lossesOf(const std::string& report)
{
    // The first "; " ends the part that differs between the two ways, such as the count and the
    // target's name. The separator stays in the result, and a report without losses gives an empty
    // string.
    const std::size_t semicolon = report.find("; ");
    return semicolon == std::string::npos ? "" : report.substr(semicolon);
}

// Channels 1 and 2 follow on from each other and need no marker, while the jump from 2 to 7 must
// be written as ":@7" before 3sat. The text starts with the first name itself, so no marker stands
// before channel 1.
TEST_F(ExportTest, WritesVdrByDefaultAndKeepsChannelNumbers)
{
    writeStore({satellite(1, "Das Erste HD"), satellite(2, "ZDF"), satellite(7, "3sat")});
    ToolResult result = run({"export"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\n:@7\n3sat:"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.starts_with("Das Erste HD:11494:")) << result.out;
}

// Goes through the store and back for each format. The first import's store text is the yardstick,
// so what the import itself drops from channels.conf does not count as a loss of the export.
TEST_F(ExportTest, AnExportImportsBackToTheSameStore)
{
    writeFile(path("channels.conf"),
        "Das Erste HD;ARD:11494:HC23M5O35P0S1:S19.2E:22000:5101=2:5102=deu@3:5104;5105=deu:0:10301:1:1019:0\n"
        ":@5\n"
        "ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu@3:130:0:28006:1:1079:0\n");
    ASSERT_EQ(run({"import", "channels.conf"}).status, 0);
    const std::string imported = readFile(storePath());
    for (std::string format : {"vdr", "dvbv5", "zap"}) {
        ToolResult exported = run({"export", "--format", format, "-o", "out." + format});
        ASSERT_EQ(exported.status, 0) << format << exported.err;
        ToolResult reimported = run({"import", "--replace", "--format", format, "out." + format});
        ASSERT_EQ(reimported.status, 0) << format << reimported.err;
        if (format == "vdr") {  // the others number their entries 1, 2, 3 ...
            EXPECT_EQ(readFile(storePath()), imported) << format;
        }
        // Puts the first list back before the next format. Otherwise that format would export a
        // list already renumbered or reduced by the one before, as when ZDF moves from 5 to 2.
        ASSERT_EQ(run({"import", "--replace", "channels.conf"}).status, 0);
    }
}

TEST_F(ExportTest, OutputFileIsWrittenAtomicallyAndKeepsItsMode)
{
    writeStore({cable(1, "One"), cable(2, "Two")});
    const std::string target = path("list.conf");
    writeFile(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    ToolResult toFile = run({"export", "-o", "list.conf"});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.starts_with("exported 2 entries to list.conf (vdr)")) << toFile.out;
    // A second export to standard output gives the expected text, so the test holds no copy of the
    // format.
    EXPECT_EQ(readFile(target), run({"export"}).out);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The whole folder is compared, not only the target: the three dot files of the run, the
    // target and the store are all that may be there.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{".stderr", ".stdin", ".stdout", "list.conf", "programs.tsv"}));
}

// The refusal goes by the kind of the target, not by whether it could be opened: /dev/null can be
// written to by anyone and is still turned away with status 5.
TEST_F(ExportTest, RefusesToReplaceWhatIsNoRegularFileAndLeavesNothingBehind)
{
    writeStore({cable(1, "One")});
    ToolResult device = run({"export", "-o", "/dev/null"});
    EXPECT_EQ(device.status, 5);
    EXPECT_NE(device.err.find("/dev/null: not a regular file"), std::string::npos) << device.err;

    // A FIFO would hang a writer and a folder cannot be renamed over; both
    // are refused.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
    for (const std::string target : {"fifo", "folder"}) {
        ToolResult refused = run({"export", "-o", target});
        EXPECT_EQ(refused.status, 5) << target;
        EXPECT_NE(refused.err.find(target + ": not a regular file"), std::string::npos) << refused.err;
    }
    // The listing comes after all the refusals, so a temporary file left by either of them would
    // appear here, and the FIFO and the folder must both still exist.
    EXPECT_EQ(
        folderNames(), (std::vector<std::string>{".stderr", ".stdin", ".stdout", "fifo", "folder", "programs.tsv"}));

    // With the parent folder missing there is no target to judge, so the error comes from the next
    // step, creating the temporary file beside it.
    ToolResult noFolder = run({"export", "-o", "nowhere/list.conf"});
    EXPECT_EQ(noFolder.status, 5);
    EXPECT_NE(noFolder.err.find("nowhere/list.conf: cannot create a temporary file"), std::string::npos)
        << noFolder.err;
}

TEST_F(ExportTest, ANameTheFormatCannotHoldIsRefusedAndNothingIsWritten)
{
    // These formats hold an entry on lines of text, so a line break inside a name would split it.
    // Channel 1 can be written, yet the target must not appear even with that one entry.
    TunProgDataTag odd = cable(4, "");
    odd.strName = "Two\nlines";
    writeStore({cable(1, "One"), odd});
    ToolResult result = run({"export", "-o", "list.conf"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("channel 4: "), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(path("list.conf")));
}

TEST_F(ExportTest, ALongListWrittenToAFileIsTheTextOfStandardOutput)
{
    writeStore(longList(40'000));
    for (const std::string format : {"vdr", "dvbv5", "zap"}) {
        SCOPED_TRACE(format);
        ToolResult toStdout = run({"export", "--format", format});
        ASSERT_EQ(toStdout.status, 0) << toStdout.err;
        ToolResult toFile = run({"export", "--format", format, "-o", "list.txt"});
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts of several MiB when
        // they differ.
        EXPECT_TRUE(readFile(path("list.txt")) == toStdout.out);
        EXPECT_TRUE(toFile.out.starts_with("exported 40000 entries to list.txt (" + format + ")")) << toFile.out;
        // The report changes streams: it is on standard output when the list goes to a file, and
        // on standard error when standard output carries the list itself.
        EXPECT_EQ(lossesOf(toFile.out), lossesOf(toStdout.err));
    }
}

TEST_F(ExportTest, AnEntryInALaterBatchThatCannotBeWrittenLeavesTheOldFileAndNoTemporaryFile)
{
    std::vector<TunProgDataTag> entries = longList(40'000);
    // Entry 20000 has channel 20045, 20001 plus two for each of the 22 gaps up to it, and entry
    // 39000 has channel 39083 after 41 gaps. The checks below therefore take the number from
    // nChannel, not from the index.
    entries[20'000].strName = "Two\nlines";
    entries[39'000].strName = "Three\nmore\nlines";
    writeStore(entries);
    const std::string target = path("list.conf");
    writeOldList(target);
    for (const std::string format : {"vdr", "dvbv5", "zap"}) {
        SCOPED_TRACE(format);
        ToolResult result = run({"export", "--format", format, "-o", "list.conf"});
        EXPECT_EQ(result.status, 1);
        // Every entry that cannot be written, not only the first batch's.
        EXPECT_NE(result.err.find("channel " + std::to_string(entries[20'000].nChannel) + ": "), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("channel " + std::to_string(entries[39'000].nChannel) + ": "), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("nothing was exported"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        // The old file is planted once before the loop, so a format that damaged it would be
        // caught here under its own trace.
        expectOldList(target);
        EXPECT_EQ(
            folderNames(), (std::vector<std::string>{".stderr", ".stdin", ".stdout", "list.conf", "programs.tsv"}));
    }
}

// A file size limit makes a write fail after the first few MiB have gone to
// the temporary file.
class FileSizeLimit {
public:
    // Limits and ignored signals both pass through fork and exec, so a command started while this
    // object lives runs under them too.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary
        // process that lowers it cannot raise it again, and the destructor could then not restore
        // the old state.
        const rlimit limit{bytes, m_old.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        // By default SIGXFSZ ends the process, and the test would see a death by signal instead of
        // the command's own status and message.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    }
    // A copy would restore the limit and the handler a second time, perhaps while the other object
    // still needs them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ExportTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile)
{
    // The store and the old file are written before the limit is set, so that it can only hit what
    // the run writes.
    writeStore(longList(40'000));
    const std::string target = path("list.dvbv5");
    writeOldList(target);
    ToolResult result;
    {
        // The inner scope lifts the limit before the checks, so the test process does not go on
        // under it.
        const FileSizeLimit limit(2 * 1024 * 1024);  // the text is about 10 MiB
        ASSERT_TRUE(limit.set());
        result = run({"export", "--format", "dvbv5", "-o", "list.dvbv5"});
    }
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("list.dvbv5: cannot write: File too large"), std::string::npos) << result.err;
    expectOldList(target);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{".stderr", ".stdin", ".stdout", "list.dvbv5", "programs.tsv"}));
}

// A folder nobody may write to: its mode for another user, the immutable
// flag for root, whom the mode does not stop.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::string& path) : m_path(path)
    {
        ::chmod(m_path.c_str(), 0555);
        // If access still grants writing after the chmod, the mode does not bind this user and the
        // flag is tried. m_immutable is set only when that worked, so the destructor clears
        // nothing it did not set.
        if (::access(m_path.c_str(), W_OK) == 0 && setImmutable(true))
            m_immutable = true;
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    // The flag must go first: an immutable folder refuses chmod too, and it would stay behind with
    // mode 0555, its files impossible to delete.
    ~UnwritableFolder()
    {
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.c_str(), 0755);
    }
    // Asks the system again instead of trusting the constructor, since a filesystem may lack the
    // flag or the user may not be allowed to set it.
    bool unwritable() const { return ::access(m_path.c_str(), W_OK) != 0; }

private:
    bool setImmutable(bool on) const
    {
        // A folder can be opened only for reading, which is enough for the flag calls.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Writes back the flags that were read with one bit changed, so the folder's other flags
        // survive. If reading failed, the && skips the write, which would otherwise store a value
        // that was never the folder's.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::string m_path;
    bool m_immutable = false;
};

TEST_F(ExportTest, AFolderThatCannotBeWrittenLeavesTheOldFile)
{
    writeStore({cable(1, "One"), cable(2, "Two")});
    const std::string folder = path("lists");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string target = folder + "/list.conf";
    writeOldList(target);
    ToolResult result;
    {
        const UnwritableFolder unwritable(folder);
        // Skipping returns from the test here, and the destructor still makes the folder writable
        // again on the way out.
        if (!unwritable.unwritable())
            GTEST_SKIP() << "neither the mode nor the immutable flag keeps this user from writing to " << folder;
        // The old file's own mode would let its owner write to it. The export fails because it
        // needs a new name in the folder.
        result = run({"export", "-o", "lists/list.conf"});
    }
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("lists/list.conf: cannot create a temporary file beside it"), std::string::npos)
        << result.err;
    expectOldList(target);
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"list.conf"});
}

}  // namespace

// The store, its backups and its lock, through every way of naming them:
// export refuses each with a line naming the store, and every file stays
// exactly as it was.
TEST_F(ExportTest, RefusesToWriteOverTheStoreItsBackupsOrItsLock)
{
    writeStore({satellite(1, "Das Erste HD"), satellite(2, "ZDF")});
    const std::string store = readFile(storePath());
    writeFile(path("programs.tsv.~2~"), store);
    writeFile(path("programs.tsv.lock"), "");
    // The links reach the store and its backup in two ways. A symbolic link resolves to the other
    // path, but a hard link is an equal name for the same file, so resolving names alone would not
    // tell that hard.tsv is the store.
    ASSERT_EQ(symlink(storePath().c_str(), path("link.tsv").c_str()), 0);
    ASSERT_EQ(symlink("programs.tsv.~2~", path("backup-link").c_str()), 0);
    ASSERT_EQ(link(storePath().c_str(), path("hard.tsv").c_str()), 0);
    ASSERT_EQ(link(path("programs.tsv.~2~").c_str(), path("hard-backup").c_str()), 0);
    ASSERT_EQ(mkdir(path("sub").c_str(), 0700), 0);
    // The message gives the resolved path, which differs from storePath() when a folder above it
    // is a symbolic link.
    const std::string resolvedStore = std::filesystem::canonical(storePath()).string();

    const struct {
        std::string target;
        std::string says;
    } cases[] = {
        {storePath(), "is the store "},
        {"programs.tsv", "is the store "},
        {"./sub/../programs.tsv", "is the store "},
        {"link.tsv", "is the store "},
        {"hard.tsv", "is the store "},
        {"programs.tsv.~2~", "is a backup of the store "},
        {"programs.tsv.~7~", "is a backup of the store "},  // not there yet
        {"backup-link", "is a backup of the store "},
        {"hard-backup", "is a backup of the store "},
        {"programs.tsv.lock", "is the lock of the store "},
    };
    // A run creates the dot files that hold its output, so without this one the first case would
    // find names missing from the listing taken before it.
    ASSERT_EQ(run({"check"}).status, 0);  // the fixture's own files made
    const std::vector<std::string> before = folderNames();
    for (const auto& [target, says] : cases) {
        SCOPED_TRACE(target);
        const ToolResult result = run({"export", "--format", "dvbv5", "-o", target});
        EXPECT_EQ(result.status, 1) << result.err;
        // The text and the path are joined, so a refused backup or lock must name the store it
        // belongs to and not merely itself.
        EXPECT_NE(result.err.find(says + resolvedStore), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(readFile(storePath()), store);
        EXPECT_EQ(readFile(path("programs.tsv.~2~")), store);
        EXPECT_EQ(readFile(path("programs.tsv.lock")), "");
        // Also shows that the refused ".~7~" was not created on the way.
        EXPECT_EQ(folderNames(), before);
    }
    // Standard output appended to the store ("export >> programs.tsv").
    const pid_t pid = fork();
    // Run by hand because run() collects standard output itself, while here it must be the store,
    // opened for appending and not truncated. The child leaves by _exit, so it does not run the
    // test program's own cleanup, and 127 keeps a failed setup apart from the command's status 1.
    if (pid == 0) {
        const int fd = open(storePath().c_str(), O_WRONLY | O_APPEND);
        const int err = open(path("append.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || err < 0 || dup2(fd, 1) < 0 || dup2(err, 2) < 0
            || setenv("DBDVBX_STORE", storePath().c_str(), 1) != 0)
            _exit(127);
        execl(QUORVEL_STORE_BINARY, QUORVEL_STORE_BINARY, "export", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readFile(storePath()), store);
    EXPECT_NE(readFile(path("append.err")).find("<stdout>: is the store " + resolvedStore), std::string::npos);

    // Names that only look alike are ordinary targets, and so is a file
    // that a link planted under a backup's name points to.
    writeFile(path("mine.conf"), "mine\n");
    // The link has a backup's name, but mine.conf is no backup. Taking every file that such a name
    // leads to as the store's own would wrongly refuse it.
    ASSERT_EQ(symlink("mine.conf", path("programs.tsv.~5~").c_str()), 0);
    for (const std::string target : {"programs.tsv.~x~", "programs.tsv.lock2", "programs.tsv2", "mine.conf"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(run({"export", "-o", target}).status, 0);
    }
}

// A killed export's temporary file is swept by the next export to the same
// target; what may be another user's, another write's under way, or not
// ours at all stays.
TEST_F(ExportTest, TheNextExportSweepsOnlyItsOwnStaleTemporaryFiles)
{
    writeStore({satellite(1, "Das Erste HD")});
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    const std::time_t hourAhead = std::time(nullptr) + 3600;
    // A name is swept when it is a dot, the target's name, a dot and six letters or digits, with
    // ".old" allowed at the end. Age and owner must fit as well: ".out.conf.Fresh1" has the right
    // form and stays for its time alone.
    const struct {
        std::string name;
        std::time_t changed;
        bool foreign;
        bool swept;
    } cases[] = {
        {".out.conf.Ab3xYz", hourAgo, false, true},      // ours, from a killed export
        {".out.conf.Zz9Qq0", hourAgo, false, true},      // another one
        {".out.conf.Fresh1", hourAhead, false, false},   // changed since this export began
        {".out.conf.Ab3xY", hourAgo, false, false},      // not our pattern
        {".out.conf.Qw3rty.old", hourAgo, false, true},  // an old file's second name
        {".out.conf.Ab3xYz.bak", hourAgo, false, false},
        {".other.conf.Ab3xYz", hourAgo, false, false},  // another target's
        {".out.conf.Frgn12", hourAgo, true, false},     // another user's
    };
    for (const auto& item : cases) {
        const std::string file = path(item.name);
        writeFile(file, "left over\n");
        const struct timespec times[2] = {{item.changed, 0}, {item.changed, 0}};
        // Set after writing, since a write would move the time to now. An hour ahead stands for a
        // change during the export without any race against the clock.
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        if (item.foreign && geteuid() == 0) {
            ASSERT_EQ(chown(file.c_str(), 4242, 4242), 0);
        }
    }
    const ToolResult result = run({"export", "-o", "out.conf"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Without root the chown above was skipped, so the file is the user's own and an hour old,
        // and the sweep may rightly take it.
        if (item.foreign && geteuid() != 0)
            continue;  // only root can plant another user's file
        EXPECT_EQ(std::filesystem::exists(path(item.name)), !item.swept);
    }
}
