// A save killed at every one of its filesystem steps: a child process saves
// (or restores a backup, or replaces the whole list and saves) through a
// FileOps that sends itself SIGKILL before step k, for k = 0, 1, ... until
// it runs to its end. After each kill the store must be exactly the old text
// or exactly the new one (and after a restore or a replacement the old one
// in a backup), the next Open Board must leave no stray file, and the next
// save must succeed.

#include "BoardTest.h"

#include "boardlib/Board.h"
#include "tests/support/KillingFileOps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class ChildEnd { Killed, Saved, Failed };

// What the child does: changes the list and saves it, restores backup 1, or
// replaces the whole list and saves it.
enum class Action { Save, Restore, Replace };

struct CrashRow {
    const char* description;
    Action action;
    const char* backups;  // DBDVBX_BACKUPS
    Links links;
};

class StoreCrashTest : public BoardTest {
protected:
    // In a child: open, then the action through KillingFileOps(killAt).
    static ChildEnd saveInChild(int killAt, Action action = Action::Save, Links links = Links::Real)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillingFileOps ops(killAt, links);
            Board board(ops);
            bool failed = board.open(nullptr) != DVB_OK;
            const TunProgDataTag record = makeRecord(3, std::string(5000, 'n'));
            switch (action) {
            case Action::Save:
                failed = failed || board.load() != DVB_OK || board.remove(1) != DVB_OK
                    || board.set(kTunProgDataSize, record) != DVB_OK || board.save() != DVB_OK;
                break;
            case Action::Restore:
                failed = failed || board.restore(1) != DVB_OK;
                break;
            case Action::Replace:
                failed = failed || board.replace(kTunProgDataSize, &record, 1, nullptr) != DVB_OK
                    || board.save() != DVB_OK;
                break;
            }
            ::_exit(failed ? 1 : 0);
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

    void resetStore(const std::string& text, const std::string& backupText = {}) const
    {
        for (const std::string& name : listFolder(folder()))
            ::unlink((folder() + "/" + name).c_str());
        writeFile(storePath(), text);
        if (!backupText.empty())
            writeFile(storePath() + ".~1~", backupText);
    }

    // Whether a backup beside the store holds text.
    bool inABackup(const std::string& text) const
    {
        for (const std::string& name : listFolder(folder())) {
            if (name.starts_with("programs.tsv.~") && readFile(folder() + "/" + name) == text)
                return true;
        }
        return false;
    }
};

TEST_F(StoreCrashTest, AKilledSaveLeavesTheOldOrTheNewStoreAndNothingElse)
{
    const CrashRow rows[] = {
        {"a save, backups on", Action::Save, "10", Links::Real},
        {"a save, backups off", Action::Save, "0", Links::Real},
        {"a save, no hard links", Action::Save, "10", Links::None},
        {"a restore, backups off", Action::Restore, "0", Links::Real},
        {"a restore, no hard links", Action::Restore, "10", Links::None},
        {"a replacement, backups off", Action::Replace, "0", Links::Real},
    };
    for (const CrashRow& row : rows) {
        SCOPED_TRACE(row.description);
        ::setenv("DBDVBX_BACKUPS", row.backups, 1);
        // The old store: two entries with long names, so that it takes many
        // chunks to write.
        resetStore("");
        ::unlink(storePath().c_str());
        openAndLoad();
        setAll({makeRecord(1, std::string(3000, 'a')), makeRecord(2, std::string(3000, 'b'))});
        ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
        ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
        const std::string oldText = readFile(storePath());

        // The backup a restore brings back: another list.
        std::string backupText;
        if (row.action == Action::Restore) {
            ASSERT_EQ(saveInChild(-1), ChildEnd::Saved);
            backupText = readFile(storePath());
        }
        // The new store, from a run that nothing interrupts.
        resetStore(oldText, backupText);
        ASSERT_EQ(saveInChild(-1, row.action, row.links), ChildEnd::Saved);
        const std::string newText = readFile(storePath());
        ASSERT_NE(newText, oldText);

        int kills = 0;
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE("killed before step " + std::to_string(killAt));
            resetStore(oldText, backupText);
            const ChildEnd end = saveInChild(killAt, row.action, row.links);
            ASSERT_NE(end, ChildEnd::Failed);

            const std::string text = readFile(storePath());
            EXPECT_TRUE(text == oldText || text == newText) << "a torn store of " << text.size() << " bytes";
            if (row.action != Action::Save && text == newText) {
                EXPECT_TRUE(inABackup(oldText)) << "the store replaced is in no backup";
            }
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
