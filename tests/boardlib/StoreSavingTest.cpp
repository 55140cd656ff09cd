// Saving never tears the store: each filesystem step of a replacement is made
// to fail in turn, and the old store must come through byte for byte with no
// file left behind.

#include "BoardTest.h"

#include "boardlib/PosixFileOps.h"
#include "boardlib/StoreFile.h"
#include "boardlib/StoreLocation.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

enum class Step { CreateTemp, SetMode, Write, Sync, Close, Link, Rename, SyncFolder };

const char* stepName(Step step)
{
    constexpr const char* kNames[] = {"create temp", "set mode", "write", "sync", "close", "link", "rename", "sync folder"};
    return kNames[static_cast<int>(step)];
}

constexpr Step kAllSteps[] = {Step::CreateTemp, Step::SetMode, Step::Write, Step::Sync,
                              Step::Close, Step::Link, Step::Rename, Step::SyncFolder};

// The real filesystem, except that one chosen step fails with failError, and
// writes go out at most maxChunk bytes at a time. A failing write fails on
// its second call, after a first chunk has reached the temporary file.
class FaultyFileOps : public PosixFileOps {
public:
    explicit FaultyFileOps(std::optional<Step> failing = std::nullopt, std::size_t maxChunk = 4096,
                           int failError = EIO)
        : m_failing(failing), m_maxChunk(maxChunk), m_failError(failError)
    {
    }

    const std::vector<Step>& steps() const { return m_steps; }
    bool reached(Step step) const { return std::find(m_steps.begin(), m_steps.end(), step) != m_steps.end(); }

    int createTemp(std::string& templ) override { return fails(Step::CreateTemp) ? -1 : PosixFileOps::createTemp(templ); }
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
    int rename(const std::string& from, const std::string& to) override
    {
        // Only the step that commits the new store fails, not a restore.
        if (from.size() > 4 && from.compare(from.size() - 4, 4, ".old") == 0)
            return PosixFileOps::rename(from, to);
        return fails(Step::Rename) ? -1 : PosixFileOps::rename(from, to);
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
    int m_writes = 0;
    std::vector<Step> m_steps;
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
};

TEST_F(StoreSavingTest, FailedStepLeavesTheOldStoreAndNoStrayFile)
{
    const std::string oldText = std::string(kStoreHeader) + "old contents\n";
    for (const Step step : kAllSteps) {
        SCOPED_TRACE(stepName(step));
        writeFile(storePath(), oldText);
        ASSERT_EQ(::chmod(storePath().c_str(), 0640), 0);
        FaultyFileOps ops(step);

        EXPECT_EQ(StoreFile(ops).replace(location(), newText()), StoreFile::WriteOutcome::NotWritten);

        EXPECT_TRUE(ops.reached(step));
        EXPECT_EQ(readFile(storePath()), oldText);
        EXPECT_EQ(storeMode(), 0640u);
        EXPECT_EQ(listFolder(folder()), std::set<std::string>{"programs.tsv"});
    }
}

TEST_F(StoreSavingTest, FailedFirstSaveLeavesNoFileAtAll)
{
    for (const Step step : kAllSteps) {
        if (step == Step::Link)
            continue;  // nothing to keep without an old store
        SCOPED_TRACE(stepName(step));
        FaultyFileOps ops(step);

        EXPECT_EQ(StoreFile(ops).replace(location(), newText()), StoreFile::WriteOutcome::NotWritten);

        EXPECT_TRUE(ops.reached(step));
        EXPECT_TRUE(listFolder(folder()).empty());
    }
}

TEST_F(StoreSavingTest, ReplacementIsFlushedBeforeAndAfterTheRename)
{
    writeFile(storePath(), "old\n");
    ASSERT_EQ(::chmod(storePath().c_str(), 0604), 0);
    FaultyFileOps ops(std::nullopt, 7);  // short writes: the writer must loop

    ASSERT_EQ(StoreFile(ops).replace(location(), newText()), StoreFile::WriteOutcome::Written);

    EXPECT_EQ(readFile(storePath()), newText());
    EXPECT_EQ(storeMode(), 0604u);
    EXPECT_EQ(listFolder(folder()), std::set<std::string>{"programs.tsv"});
    const std::vector<Step>& steps = ops.steps();
    const auto at = [&steps](Step step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
    const auto lastWrite = steps.rend() - std::find(steps.rbegin(), steps.rend(), Step::Write) - 1;
    EXPECT_LT(lastWrite, at(Step::Sync));
    EXPECT_LT(at(Step::Sync), at(Step::Rename));
    EXPECT_LT(at(Step::Rename), at(Step::SyncFolder));
}

TEST_F(StoreSavingTest, FirstStoreIsPrivateToItsOwner)
{
    PosixFileOps ops;
    ASSERT_EQ(StoreFile(ops).replace(location(), newText()), StoreFile::WriteOutcome::Written);
    EXPECT_EQ(storeMode(), 0600u);
}

TEST_F(StoreSavingTest, FilesystemWithoutHardLinksStillSaves)
{
    writeFile(storePath(), "old\n");
    FaultyFileOps ops(Step::Link, 4096, EPERM);

    EXPECT_EQ(StoreFile(ops).replace(location(), newText()), StoreFile::WriteOutcome::Written);

    EXPECT_EQ(readFile(storePath()), newText());
    EXPECT_EQ(listFolder(folder()), std::set<std::string>{"programs.tsv"});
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
