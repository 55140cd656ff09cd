// A save killed at every one of its filesystem steps: a child process saves
// through a FileOps that sends itself SIGKILL before step k, for k = 0, 1,
// ... until a save runs to its end. After each kill the store must be exactly
// the old text or exactly the new one, the next Open Board must leave no
// stray file, and the next save must succeed.

#include "BoardTest.h"

#include "boardlib/Board.h"
#include "platform/sys/PosixFileOps.h"

#include <algorithm>
#include <csignal>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The real filesystem, killed before its step number `killAt` (counting
// from 0). Writes go out in small chunks, so a kill can fall between two
// chunks of one file.
class KillingFileOps : public PosixFileOps {
public:
    explicit KillingFileOps(int killAt) : m_killAt(killAt) {}

    int createTemp(std::string& templ) override { return step(), PosixFileOps::createTemp(templ); }
    int setMode(int fd, mode_t mode) override { return step(), PosixFileOps::setMode(fd, mode); }
    ssize_t write(int fd, const char* data, std::size_t size) override
    {
        step();
        return PosixFileOps::write(fd, data, std::min<std::size_t>(size, 1024));
    }
    int sync(int fd) override { return step(), PosixFileOps::sync(fd); }
    int close(int fd) override { return step(), PosixFileOps::close(fd); }
    int link(const std::string& from, const std::string& to) override { return step(), PosixFileOps::link(from, to); }
    int rename(const std::string& from, const std::string& to) override
    {
        return step(), PosixFileOps::rename(from, to);
    }
    int exchange(const std::string& first, const std::string& second) override
    {
        return step(), PosixFileOps::exchange(first, second);
    }
    int setOwner(int fd, uid_t owner, gid_t group) override { return step(), PosixFileOps::setOwner(fd, owner, group); }
    int syncFolder(const std::string& folder) override { return step(), PosixFileOps::syncFolder(folder); }
    int remove(const std::string& path) override { return step(), PosixFileOps::remove(path); }

private:
    void step()
    {
        if (m_steps++ == m_killAt)
            ::raise(SIGKILL);
    }

    int m_killAt;
    int m_steps = 0;
};

enum class ChildEnd { Killed, Saved, Failed };

class StoreCrashTest : public BoardTest {
protected:
    // In a child: open, load, change the list, save through KillingFileOps(killAt).
    static ChildEnd saveInChild(int killAt)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillingFileOps ops(killAt);
            Board board(ops);
            int failed = board.open(nullptr) != DVB_OK || board.load() != DVB_OK;
            TunProgDataTag record = makeRecord(3, std::string(5000, 'n'));
            failed = failed || board.remove(1) != DVB_OK || board.set(kTunProgDataSize, record) != DVB_OK
                || board.save() != DVB_OK;
            ::_exit(failed);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            return ChildEnd::Failed;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return ChildEnd::Killed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Saved : ChildEnd::Failed;
    }

    // The files a store may have beside it: itself, its lock, its backups.
    std::vector<std::string> strayFiles() const
    {
        static const std::regex kExpected(R"(programs\.tsv(\.lock|\.~[1-9][0-9]*~)?)");
        std::vector<std::string> stray;
        for (const std::string& name : listFolder(folder())) {
            if (!std::regex_match(name, kExpected))
                stray.push_back(name);
        }
        return stray;
    }

    void resetStore(const std::string& text) const
    {
        for (const std::string& name : listFolder(folder()))
            ::unlink((folder() + "/" + name).c_str());
        writeFile(storePath(), text);
    }
};

TEST_F(StoreCrashTest, AKilledSaveLeavesTheOldOrTheNewStoreAndNothingElse)
{
    for (const char* backups : {"10", "0"}) {
        SCOPED_TRACE(std::string("DBDVBX_BACKUPS=") + backups);
        ::setenv("DBDVBX_BACKUPS", backups, 1);
        // The old store: two entries with long names, so that it takes many
        // chunks to write.
        resetStore("");
        ::unlink(storePath().c_str());
        openAndLoad();
        setAll({makeRecord(1, std::string(3000, 'a')), makeRecord(2, std::string(3000, 'b'))});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        const std::string oldText = readFile(storePath());

        // The new store, from a save that nothing interrupts.
        ASSERT_EQ(saveInChild(-1), ChildEnd::Saved);
        const std::string newText = readFile(storePath());
        ASSERT_NE(newText, oldText);

        int kills = 0;
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE("killed before step " + std::to_string(killAt));
            resetStore(oldText);
            const ChildEnd end = saveInChild(killAt);
            ASSERT_NE(end, ChildEnd::Failed);

            const std::string text = readFile(storePath());
            EXPECT_TRUE(text == oldText || text == newText) << "a torn store of " << text.size() << " bytes";
            ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
            EXPECT_EQ(strayFiles(), std::vector<std::string>{});
            ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
            EXPECT_EQ(DVB_SaveDBProgData(), DVB_OK);
            EXPECT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
            EXPECT_EQ(readFile(storePath()), text) << "the next save wrote another list";
            EXPECT_EQ(strayFiles(), std::vector<std::string>{});
            if (end == ChildEnd::Saved)
                break;
            ++kills;
        }
        EXPECT_GE(kills, 10) << "a save has more steps than that";
    }
}

}  // namespace
