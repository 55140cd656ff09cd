// Saving never tears the store: each filesystem step of a replacement is made
// to fail in turn, and the old store must come through byte for byte with no
// file left behind.

#include "BoardTest.h"

#include "boardlib/StoreFile.h"
#include "boardlib/StoreLocation.h"
#include "platform/sys/PosixFileOps.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

enum class Step { CreateTemp, SetMode, Write, Sync, Close, Link, Exchange, Rename, SyncFolder };

const char* stepName(Step step)
{
    constexpr const char* kNames[]
        = {"create temp", "set mode", "write", "sync", "close", "link", "exchange", "rename", "sync folder"};
    return kNames[static_cast<int>(step)];
}

// Whether the filesystem can swap two names in one step (RENAME_EXCHANGE).
enum class Swap { Supported, Unsupported };

// The real filesystem, except that one chosen step fails with failError, and
// writes go out at most maxChunk bytes at a time. A failing write fails on
// its second call, after a first chunk has reached the temporary file. A
// failing link fails every time (as where there are no hard links); only the
// first exchange can fail, and no rename that puts the old store back: the
// steps that undo a save must work for it to be undone.
class FaultyFileOps : public PosixFileOps {
public:
    explicit FaultyFileOps(std::optional<Step> failing = std::nullopt, std::size_t maxChunk = 4096, int failError = EIO,
        Swap swap = Swap::Supported)
        : m_failing(failing),
          m_maxChunk(maxChunk),
          m_failError(failError),
          m_swap(swap)
    {}

    const std::vector<Step>& steps() const { return m_steps; }
    bool reached(Step step) const { return std::find(m_steps.begin(), m_steps.end(), step) != m_steps.end(); }

    int createTemp(std::string& templ) override
    {
        return fails(Step::CreateTemp) ? -1 : PosixFileOps::createTemp(templ);
    }
    int setMode(int fd, mode_t mode) override { return fails(Step::SetMode) ? -1 : PosixFileOps::setMode(fd, mode); }
    ssize_t write(int fd, const char* data, std::size_t size) override
    {
        m_steps.push_back(Step::Write);
        if (m_failing == Step::Write && ++m_writes > 1) {
            errno = m_failError;
            return -1;
        }
        return PosixFileOps::write(fd, data, std::min(size, m_maxChunk));
    }
    int sync(int fd) override { return fails(Step::Sync) ? -1 : PosixFileOps::sync(fd); }
    int close(int fd) override
    {
        const int result = PosixFileOps::close(fd);  // the descriptor goes either way
        return fails(Step::Close) ? -1 : result;
    }
    int link(const std::string& from, const std::string& to) override
    {
        return fails(Step::Link) ? -1 : PosixFileOps::link(from, to);
    }
    int exchange(const std::string& first, const std::string& second) override
    {
        if (m_swap == Swap::Unsupported) {
            errno = EINVAL;
            return -1;
        }
        return !reached(Step::Exchange) && fails(Step::Exchange) ? -1 : PosixFileOps::exchange(first, second);
    }
    int rename(const std::string& from, const std::string& to) override
    {
        const bool undo = from.ends_with(".old") || from.ends_with("~");
        return !undo && fails(Step::Rename) ? -1 : PosixFileOps::rename(from, to);
    }
    int syncFolder(const std::string& folder) override
    {
        return fails(Step::SyncFolder) ? -1 : PosixFileOps::syncFolder(folder);
    }

private:
    bool fails(Step step)
    {
        m_steps.push_back(step);
        if (m_failing != step)
            return false;
        errno = m_failError;
        return true;
    }

    std::optional<Step> m_failing;
    std::size_t m_maxChunk;
    int m_failError;
    Swap m_swap;
    int m_writes = 0;
    std::vector<Step> m_steps;
};

// The ways a save goes: with or without the swap, with or without backups.
struct SaveMode {
    const char* description;
    Swap swap;
    int backups;
};

constexpr SaveMode kSaveModes[] = {
    {"swap, no backups", Swap::Supported, 0},
    {"swap, backups", Swap::Supported, 3},
    {"no swap, no backups", Swap::Unsupported, 0},
    {"no swap, backups", Swap::Unsupported, 3},
};

class StoreSavingTest : public BoardTest {
protected:
    StoreLocation location() const { return *StoreLocation::fromPath(storePath()); }

    // Several chunks' worth, so a failing write leaves a partial temporary file.
    static std::string newText() { return std::string(kStoreHeader) + std::string(20'000, 'x') + "\n"; }

    mode_t storeMode() const
    {
        struct stat info {};
        EXPECT_EQ(::stat(storePath().c_str(), &info), 0);
        return info.st_mode & 07777;
    }

    // The steps a save that nothing disturbs takes, each once, in order;
    // the folder is emptied afterwards.
    std::vector<Step> stepsOfASave(const SaveMode& mode, std::optional<std::string> oldText) const
    {
        if (oldText)
            writeFile(storePath(), *oldText);
        FaultyFileOps ops(std::nullopt, 4096, EIO, mode.swap);
        EXPECT_EQ(StoreFile(ops, mode.backups).replace(location(), newText()), StoreFile::WriteOutcome::Written);
        for (const std::string& name : listFolder(folder()))
            ::unlink((folder() + "/" + name).c_str());
        std::vector<Step> steps;
        for (const Step step : ops.steps()) {
            if (std::find(steps.begin(), steps.end(), step) == steps.end())
                steps.push_back(step);
        }
        return steps;
    }
};

TEST_F(StoreSavingTest, FailedStepLeavesTheOldStoreAndNoStrayFile)
{
    const std::string oldText = std::string(kStoreHeader) + "old contents\n";
    for (const SaveMode& mode : kSaveModes) {
        SCOPED_TRACE(mode.description);
        const std::vector<Step> steps = stepsOfASave(mode, oldText);
        EXPECT_TRUE(std::find(steps.begin(), steps.end(), mode.swap == Swap::Supported ? Step::Exchange : Step::Rename)
            != steps.end());
        for (const Step step : steps) {
            SCOPED_TRACE(stepName(step));
            writeFile(storePath(), oldText);
            ASSERT_EQ(::chmod(storePath().c_str(), 0640), 0);
            FaultyFileOps ops(step, 4096, EIO, mode.swap);

            EXPECT_EQ(StoreFile(ops, mode.backups).replace(location(), newText()), StoreFile::WriteOutcome::NotWritten);

            EXPECT_TRUE(ops.reached(step));
            EXPECT_EQ(readFile(storePath()), oldText);
            EXPECT_EQ(storeMode(), 0640u);
            EXPECT_EQ(listFolder(folder()), std::set<std::string>{"programs.tsv"});
        }
    }
}

TEST_F(StoreSavingTest, FailedFirstSaveLeavesNoFileAtAll)
{
    for (const SaveMode& mode : kSaveModes) {
        SCOPED_TRACE(mode.description);
        for (const Step step : stepsOfASave(mode, std::nullopt)) {
            SCOPED_TRACE(stepName(step));
            FaultyFileOps ops(step, 4096, EIO, mode.swap);

            EXPECT_EQ(StoreFile(ops, mode.backups).replace(location(), newText()), StoreFile::WriteOutcome::NotWritten);

            EXPECT_TRUE(ops.reached(step));
            EXPECT_TRUE(listFolder(folder()).empty());
        }
    }
}

TEST_F(StoreSavingTest, ReplacementIsFlushedBeforeAndAfterTheRename)
{
    for (const SaveMode& mode : kSaveModes) {
        SCOPED_TRACE(mode.description);
        writeFile(storePath(), "old\n");
        ASSERT_EQ(::chmod(storePath().c_str(), 0604), 0);
        FaultyFileOps ops(std::nullopt, 7, EIO, mode.swap);  // short writes: the writer must loop

        ASSERT_EQ(StoreFile(ops, mode.backups).replace(location(), newText()), StoreFile::WriteOutcome::Written);

        EXPECT_EQ(readFile(storePath()), newText());
        EXPECT_EQ(storeMode(), 0604u);
        std::set<std::string> expected{"programs.tsv"};
        if (mode.backups > 0)
            expected.insert("programs.tsv.~1~");
        EXPECT_EQ(listFolder(folder()), expected);
        const std::vector<Step>& steps = ops.steps();
        const auto at = [&steps](Step step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
        const auto lastWrite = steps.rend() - std::find(steps.rbegin(), steps.rend(), Step::Write) - 1;
        const Step commit = mode.swap == Swap::Supported ? Step::Exchange : Step::Rename;
        EXPECT_LT(lastWrite, at(Step::Sync));
        EXPECT_LT(at(Step::Sync), at(commit));
        EXPECT_LT(at(commit), at(Step::SyncFolder));
        for (const std::string& name : listFolder(folder()))
            ::unlink((folder() + "/" + name).c_str());
    }
}

TEST_F(StoreSavingTest, FirstStoreIsPrivateToItsOwner)
{
    PosixFileOps ops;
    ASSERT_EQ(StoreFile(ops).replace(location(), newText()), StoreFile::WriteOutcome::Written);
    EXPECT_EQ(storeMode(), 0600u);
}

TEST_F(StoreSavingTest, FilesystemWithoutHardLinksSavesWithACopyAsTheBackup)
{
    writeFile(storePath(), "old\n");
    FaultyFileOps ops(Step::Link, 4096, EPERM, Swap::Unsupported);

    StoreFile file(ops, 3);
    EXPECT_EQ(file.replace(location(), newText()), StoreFile::WriteOutcome::Written);

    EXPECT_EQ(file.note(), StoreFile::Note::None);
    EXPECT_EQ(readFile(storePath()), newText());
    EXPECT_EQ(readFile(storePath() + ".~1~"), "old\n");
    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.~1~"}));
}

TEST_F(StoreSavingTest, FailedSaveKeepsTheListForAnotherTry)
{
    openAndLoad();
    setAll({makeRecord(4, "Four")});
    ASSERT_EQ(::rename(folder().c_str(), (folder() + ".away").c_str()), 0);

    EXPECT_EQ(DVB_SaveDBProgData(), DVB_ERR_STORE_NOT_WRITTEN);

    ASSERT_EQ(::rename((folder() + ".away").c_str(), folder().c_str()), 0);
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    ASSERT_EQ(DVB_LoadDBProgData(), DVB_OK);
    EXPECT_EQ(listContents(), std::vector<ProgramEntry>{ProgramEntry::fromRecord(makeRecord(4, "Four"))});
}

}  // namespace
