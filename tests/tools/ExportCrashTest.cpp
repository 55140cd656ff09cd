// An export to a file killed at every one of its filesystem steps: a child
// process writes the text of `export -o` through AtomicFile with a FileOps
// that sends itself SIGKILL before step k, for k = 0, 1, ... until a write
// runs to its end. After each kill the target must be exactly the old file
// (or still absent) or exactly the new one, and nothing else may be beside
// it but the killed write's own temporary file. The signals a user sends
// (SIGINT, SIGTERM, SIGHUP) at every step leave not even that.

#include "ToolTest.h"

#include "tests/support/KillingFileOps.h"
#include "tools/AtomicFile.h"
#include "tools/ToolContext.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class ChildEnd { Killed, Written, Failed };

class ExportCrashTest : public ToolTest {
protected:
    // In a child: text as target through KillingFileOps(killAt, signal, exchange).
    static ChildEnd writeInChild(const std::string& target, const std::string& text, int killAt, int signal = SIGKILL,
        Exchange exchange = Exchange::Yes)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillingFileOps ops(killAt, Links::Real, signal, exchange);
            std::ostringstream out;
            std::ostringstream err;
            const ToolContext ctx(out, err, -1);
            ::_exit(AtomicFile::write(target, text, ctx, ops) == ExitStatus::Ok ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            return ChildEnd::Failed;
        if (WIFSIGNALED(status) && WTERMSIG(status) == signal)
            return ChildEnd::Killed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Written : ChildEnd::Failed;
    }

    // The files beside the store but the target and the store's own.
    std::vector<std::string> othersIn(const std::string& exports) const
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(exports))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        std::erase(names, "list.conf");
        return names;
    }
};

TEST_F(ExportCrashTest, AKilledExportLeavesTheOldOrTheNewFileWholeAndAtMostItsTemporaryFile)
{
    std::vector<TunProgDataTag> entries;
    for (int channel = 1; channel <= 60; ++channel)
        entries.push_back(satellite(channel, "Programme " + std::to_string(channel)));
    writeStore(entries);
    const std::string exports = path("exports");
    ASSERT_EQ(::mkdir(exports.c_str(), 0755), 0);
    const std::string target = exports + "/list.conf";

    // The new text, from an export that nothing interrupts.
    ToolResult exported = run({"export", "-o", "exports/list.conf"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string newText = readFile(target);
    ASSERT_GT(newText.size(), 4096u);
    const std::regex temporary(R"(\.list\.conf\.[A-Za-z0-9]{6}(\.old)?)");

    for (const bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "over an old file" : "a new file");
        int kills = 0;
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE("killed before step " + std::to_string(killAt));
            std::filesystem::remove_all(exports);
            ASSERT_EQ(::mkdir(exports.c_str(), 0755), 0);
            if (oldFile) {
                writeFile(target, "old list\n");
                ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
            }
            const ChildEnd end = writeInChild(target, newText, killAt);
            ASSERT_NE(end, ChildEnd::Failed);

            const bool exists = std::filesystem::exists(target);
            const std::string text = exists ? readFile(target) : "";
            if (exists) {
                EXPECT_TRUE(text == newText || (oldFile && text == "old list\n"))
                    << "a torn file of " << text.size() << " bytes";
                struct stat info {};
                ASSERT_EQ(::stat(target.c_str(), &info), 0);
                if (oldFile) {
                    EXPECT_EQ(info.st_mode & 07777, 0640u);
                }
            } else {
                EXPECT_FALSE(oldFile) << "the old file is gone";
            }
            const std::vector<std::string> others = othersIn(exports);
            if (end == ChildEnd::Written) {
                EXPECT_EQ(text, newText);
                EXPECT_EQ(others, std::vector<std::string>{});
                break;
            }
            for (const std::string& name : others)
                EXPECT_TRUE(std::regex_match(name, temporary)) << name;
            ++kills;
        }
        EXPECT_GE(kills, 10) << "a write has more steps than that";
    }
}

TEST_F(ExportCrashTest, AnExportStoppedBySignalLeavesNoTemporaryFile)
{
    const std::string exports = path("exports");
    const std::string target = exports + "/list.conf";
    const std::string newText(20000, 'x');
    for (const Exchange exchange : {Exchange::Yes, Exchange::No}) {
        SCOPED_TRACE(exchange == Exchange::Yes ? "exchanged" : "renamed over a second name");
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(::strsignal(signal));
            int kills = 0;
            for (int killAt = 0;; ++killAt) {
                SCOPED_TRACE("stopped before step " + std::to_string(killAt));
                std::filesystem::remove_all(exports);
                ASSERT_EQ(::mkdir(exports.c_str(), 0755), 0);
                writeFile(target, "old list\n");
                const ChildEnd end = writeInChild(target, newText, killAt, signal, exchange);
                ASSERT_NE(end, ChildEnd::Failed);
                const std::string text = readFile(target);
                EXPECT_TRUE(text == newText || text == "old list\n") << "a torn file of " << text.size() << " bytes";
                EXPECT_EQ(othersIn(exports), std::vector<std::string>{});
                if (end == ChildEnd::Written)
                    break;
                ++kills;
            }
            EXPECT_GE(kills, 10) << "a write has more steps than that";
        }
    }
}

// The command itself, as a user stops it: an export of a long list
// signalled once its temporary file is there.
TEST_F(ExportCrashTest, TheCommandStoppedBySignalLeavesTheOldFileAndNoTemporaryFile)
{
    std::vector<TunProgDataTag> entries;
    for (int channel = 1; channel <= 200000; ++channel)
        entries.push_back(satellite(channel, "Programme " + std::to_string(channel)));
    writeStore(entries);
    const std::string exports = path("exports");
    const std::string target = exports + "/list.conf";
    const std::regex temporary(R"(\.list\.conf\.[A-Za-z0-9]{6})");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        bool caught = false;
        // The whole write may be over before the temporary file is seen:
        // then try again.
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            std::filesystem::remove_all(exports);
            ASSERT_EQ(::mkdir(exports.c_str(), 0755), 0);
            writeFile(target, "old list\n");
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (::setenv("DBDVBX_STORE", storePath().c_str(), 1) != 0 || ::chdir(folder().c_str()) != 0)
                    ::_exit(127);
                ::execl(QUORVEL_STORE_BINARY, QUORVEL_STORE_BINARY, "export", "--format", "dvbv5", "-o", target.c_str(),
                    static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ASSERT_GT(pid, 0);
            int status = 0;
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                const std::vector<std::string> others = othersIn(exports);
                if (!others.empty() && std::regex_match(others.front(), temporary)) {
                    ::kill(pid, signal);
                    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                    caught = true;
                    break;
                }
            }
            if (!caught) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                continue;
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
            EXPECT_EQ(readFile(target), "old list\n");
            EXPECT_EQ(othersIn(exports), std::vector<std::string>{});
        }
        if (!caught)
            GTEST_SKIP() << "every export was over before its temporary file was seen";
    }
}

}  // namespace
