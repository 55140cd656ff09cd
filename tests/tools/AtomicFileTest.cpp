// AtomicFile in-process: the modes and owner a written file ends up with.
// What a failure leaves behind is tested through `export -o` (ExportTest).

#include "ToolTest.h"

#include "tools/AtomicFile.h"
#include "tools/ToolContext.h"

#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls AtomicFile directly with string streams for output. Both streams collect over all the
// writes of one test, so a check of m_err covers every write before it.
class AtomicFileTest : public ToolTest {
protected:
    ExitStatus write(const std::string& target, std::string_view text)
    {
        const ToolContext ctx(m_out, m_err, -1);
        return AtomicFile::write(target, text, ctx);
    }
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder()))
            names.push_back(item.path().filename().string());
        // A directory iterator gives names in no particular order; sorting makes the lists
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    static struct stat statOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Sets the umask for its lifetime.
class Umask {
public:
    // umask() sets the new mask and returns the old one in a single call. The destructor puts that
    // back, also when a failed ASSERT leaves the scope early; copying is deleted because a copy
    // would restore it a second time.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

struct ModeCase {
    const char* what;
    bool exists;
    mode_t oldMode;  // when it exists
    mode_t umask;
    mode_t expected;
};

// A new file gets 0666 without the umask's bits, so 022 gives 0644 and 077 gives 0600. An old file
// keeps its 0777 bits whatever the umask: 0640 stays so under 077, 06755 loses both set-id bits
// and becomes 0755, and 01666 loses the sticky bit.
TEST_F(AtomicFileTest, ANewFileGetsTheUmasksModeAnOldOneKeepsItsOwnButNeverSetId)
{
    // clang-format off
    const ModeCase cases[] = {
        {"new, umask 022",          false, 0,     022, 0644},
        {"new, umask 077",          false, 0,     077, 0600},
        {"old 0640, umask 077",     true,  0640,  077, 0640},
        {"old 0604, umask 022",     true,  0604,  022, 0604},
        {"old set-id 06755",        true,  06755, 022, 0755},
        {"old sticky 01666",        true,  01666, 022, 0666},
    };
    // clang-format on
    const std::string target = path("list.conf");
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(target.c_str());
        // chmod ignores the umask, so the old file starts with exactly the bits of the row.
        if (c.exists) {
            writeFile(target, "old\n");
            ASSERT_EQ(::chmod(target.c_str(), c.oldMode), 0);
        }
        {
            // Holds for the write alone; the mask is back before the results are checked and the
            // next file is made.
            const Umask mask(c.umask);
            ASSERT_EQ(write(target, "new text\n"), ExitStatus::Ok) << m_err.str();
        }
        EXPECT_EQ(readFile(target), "new text\n");
        EXPECT_EQ(statOf(target).st_mode & 07777, c.expected);
        // The target alone: no temporary file may stay beside it.
        EXPECT_EQ(folderNames(), std::vector<std::string>{"list.conf"});
    }
    // Checked once after the loop, since a message from any of the cases would still be in the
    // stream.
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(AtomicFileTest, RootKeepsTheOwnerAndGroupOfTheOldFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const std::string target = path("list.conf");
    writeFile(target, "old\n");
    ASSERT_EQ(::chown(target.c_str(), 12345, 23456), 0);
    // Set after the chown, because changing the owner may clear set-id bits. The set-group-id bit
    // must then be dropped by the write itself, so 02750 ends as 0750 although owner and group are
    // kept.
    ASSERT_EQ(::chmod(target.c_str(), 02750), 0);
    ASSERT_EQ(write(target, "new\n"), ExitStatus::Ok) << m_err.str();
    const struct stat info = statOf(target);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 23456u);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    EXPECT_EQ(readFile(target), "new\n");
}

TEST_F(AtomicFileTest, AFailureIsOneLineNamingThePath)
{
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
    EXPECT_EQ(write(path("folder"), "text"), ExitStatus::FileFailed);
    // Compares the entire error stream, so a second line or a missing path would fail.
    EXPECT_EQ(m_err.str(),
        "quorvel-store: " + path("folder") + ": not a regular file; refused (use '-o -' for standard output)\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"folder"});
}

}  // namespace
