// A save keeps the store it replaces as a backup, or says why it did not:
// a copy where the filesystem has no hard links; a required backup (restore,
// a list replaced whole) even with backups off, or no save; numbers that
// cannot grow and a full disk named in the note.

#include "BoardTest.h"

#include "boardlib/StoreFile.h"
#include "boardlib/StoreLocation.h"
#include "platform/sys/PosixFileOps.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The real filesystem without hard links (EPERM, as vfat says); createTemp
// fails with tempError from its call number failingTemp on (1: the save's
// own temporary file, 2: the backup's copy); write fails with writeError.
class NoLinksFileOps : public PosixFileOps {
public:
    // While this is 0 nothing is counted: the test in createTemp stops at its first half, so
    // m_temps stays at 0.
    int failingTemp = 0;
    int tempError = EIO;
    int writeError = 0;
    // Off by default, so a backup has to be made as a copy. Once it is on, link goes to the real
    // filesystem and the injected errors hit the save itself.
    bool links = false;

    int link(const std::string& from, const std::string& to) override
    {
        if (links)
            return PosixFileOps::link(from, to);
        errno = EPERM;
        return -1;
    }
    int createTemp(std::string& templ) override
    {
        // The count goes on past the limit, so failure is lasting: with failingTemp 2, call 1
        // reaches the real filesystem, and call 2 and those after it return -1.
        if (failingTemp != 0 && ++m_temps >= failingTemp) {
            errno = tempError;
            return -1;
        }
        return PosixFileOps::createTemp(templ);
    }
    ssize_t write(int fd, const char* data, std::size_t size) override
    {
        // Fails before the real write, so no byte of the data reaches the file.
        if (writeError != 0) {
            errno = writeError;
            return -1;
        }
        return PosixFileOps::write(fd, data, size);
    }

private:
    int m_temps = 0;
};

class StoreBackupKeepingTest : public BoardTest {
protected:
    // The result of fromPath is dereferenced unchecked, so storePath() must be a path that it
    // accepts.
    StoreLocation location() const { return *StoreLocation::fromPath(storePath()); }
    // Spells out the name on disk, such as "programs.tsv.~3~" for 3, so that the tests pin the
    // format and do not ask the library for it.
    std::string backup(int number) const { return storePath() + ".~" + std::to_string(number) + "~"; }
    static std::string newText() { return std::string(kStoreHeader); }
};

// One call of replace() with its full result: the outcome, the note and what is left in the
// folder.
struct CopyRow {
    const char* description;
    int limit;
    StoreFile::Backup backup;
    int failingTemp;  // 0: the copy works
    StoreFile::WriteOutcome outcome;
    StoreFile::Note note;
    // The whole listing of the folder, not a selection: a temporary file left behind, or a backup
    // nobody asked for, fails the row.
    std::set<std::string> after;
};

TEST_F(StoreBackupKeepingTest, WithoutHardLinksTheBackupIsACopyOrTheNoteSaysWhyNot)
{
    // The last two rows share the same failing copy and differ in what it costs: a configured
    // backup that fails still lets the save through with a note, while a required one stops it and
    // leaves the old store in place.
    const CopyRow rows[] = {
        {"backups on", 3, StoreFile::Backup::AsConfigured, 0, StoreFile::WriteOutcome::Written, StoreFile::Note::None,
            {"programs.tsv", "programs.tsv.~1~"}},
        {"backups off, a backup required", 0, StoreFile::Backup::Required, 0, StoreFile::WriteOutcome::Written,
            StoreFile::Note::None, {"programs.tsv", "programs.tsv.~1~"}},
        {"backups off", 0, StoreFile::Backup::AsConfigured, 0, StoreFile::WriteOutcome::Written, StoreFile::Note::None,
            {"programs.tsv"}},
        {"the copy fails", 3, StoreFile::Backup::AsConfigured, 2, StoreFile::WriteOutcome::Written,
            StoreFile::Note::NoBackup, {"programs.tsv"}},
        {"the copy fails, a backup required", 0, StoreFile::Backup::Required, 2, StoreFile::WriteOutcome::NotWritten,
            StoreFile::Note::BackupRequired, {"programs.tsv"}},
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.description);
        writeFile(storePath(), "old\n");
        // Must be new for each row because m_temps is never reset. Shared, it would enter the last
        // row at 2 already, and the save's own temporary file would fail in place of the copy.
        NoLinksFileOps ops;
        ops.failingTemp = row.failingTemp;
        StoreFile file(ops, row.limit);

        EXPECT_EQ(file.replace(location(), newText(), row.backup), row.outcome);

        EXPECT_EQ(file.note(), row.note);
        // Compares two truth values: a reason must be there exactly when there is a note, so
        // neither a silent note nor a stray reason passes.
        EXPECT_EQ(file.note() == StoreFile::Note::None, file.reason().empty()) << file.reason();
        EXPECT_EQ(listFolder(folder()), row.after);
        EXPECT_EQ(readFile(storePath()), row.outcome == StoreFile::WriteOutcome::Written ? newText() : "old\n");
        if (row.after.contains("programs.tsv.~1~")) {
            EXPECT_EQ(readFile(backup(1)), "old\n");
        }
        // Empties the folder for the next row, whose backup has to get number 1 again. The names
        // are collected once before the loop starts, so removing files does not disturb it.
        for (const std::string& name : listFolder(folder()))
            std::remove((folder() + "/" + name).c_str());
    }
}

TEST_F(StoreBackupKeepingTest, ARequiredBackupWithBackupsOffIsTheOnlyOneLeft)
{
    // Two backups from earlier saves, to show both how the next number is found and what happens
    // to older ones when the limit is 0.
    writeFile(backup(1), "first\n");
    writeFile(backup(2), "second\n");
    writeFile(storePath(), "old\n");
    PosixFileOps ops;

    // Each save uses a new StoreFile, so the next number can come only from the names in the
    // folder, not from a count kept in memory.
    ASSERT_EQ(StoreFile(ops, 0).replace(location(), "newer\n", StoreFile::Backup::Required),
        StoreFile::WriteOutcome::Written);
    // The highest number there was 2, so the new backup is 3. With a limit of 0 the required
    // backup itself stays, and 1 and 2 go.
    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.~3~"}));
    EXPECT_EQ(readFile(backup(3)), "old\n");

    ASSERT_EQ(StoreFile(ops, 0).replace(location(), "newest\n", StoreFile::Backup::Required),
        StoreFile::WriteOutcome::Written);
    // The same again one step on: 4 follows 3 and holds "newer", the text the first save wrote,
    // and 3 is gone. Numbers go on rising although the earlier files were removed.
    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.~4~"}));
    EXPECT_EQ(readFile(backup(4)), "newer\n");
}

struct NumbersRow {
    StoreFile::Backup backup;
    StoreFile::WriteOutcome outcome;
    StoreFile::Note note;
};

TEST_F(StoreBackupKeepingTest, BackupNumbersThatCannotGrowAreNamedInTheNote)
{
    const NumbersRow rows[] = {
        {StoreFile::Backup::AsConfigured, StoreFile::WriteOutcome::Written, StoreFile::Note::NoBackup},
        {StoreFile::Backup::Required, StoreFile::WriteOutcome::NotWritten, StoreFile::Note::BackupRequired},
    };
    for (const NumbersRow& row : rows) {
        writeFile(storePath(), "old\n");
        // The largest value of a 32-bit int, so one past the highest number does not fit. Both
        // rows write the store and this file afresh, which is why the loop needs no cleanup.
        writeFile(backup(2147483647), "planted\n");
        PosixFileOps ops;
        StoreFile file(ops, 3);

        EXPECT_EQ(file.replace(location(), newText(), row.backup), row.outcome);

        EXPECT_EQ(file.note(), row.note);
        // Searches for the sentence instead of comparing the whole reason, so text around it is
        // allowed, but the full path of the file in the way must be named.
        EXPECT_NE(
            file.reason().find("backup numbers have run out: a file named " + backup(2147483647)), std::string::npos)
            << file.reason();
        // The planted file is neither overwritten nor removed, and no lower free number such as 1
        // is used in its place.
        EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.~2147483647~"}));
    }
}

struct SpaceRow {
    const char* description;
    int tempError;  // of the save's own temporary file, 0: none
    int writeError;
    // On in all three rows, so that the backup is a hard link and needs neither createTemp nor
    // write; the injected error then belongs to the save's own file.
    bool links;
};

TEST_F(StoreBackupKeepingTest, AFullDiskOrQuotaIsNamed)
{
    const SpaceRow rows[] = {
        {"ENOSPC writing", 0, ENOSPC, true},
        {"EDQUOT writing", 0, EDQUOT, true},
        {"ENOSPC creating the temporary file", ENOSPC, 0, true},
    };
    for (const SpaceRow& row : rows) {
        SCOPED_TRACE(row.description);
        writeFile(storePath(), "old\n");
        NoLinksFileOps ops;
        ops.links = row.links;
        // Turns the row's error into a call number: ENOSPC gives 1, the first createTemp. With 0
        // nothing fails there, and the tempError of 0 set below is not used.
        ops.failingTemp = row.tempError != 0 ? 1 : 0;
        ops.tempError = row.tempError;
        ops.writeError = row.writeError;
        StoreFile file(ops, 3);

        EXPECT_EQ(file.replace(location(), newText()), StoreFile::WriteOutcome::NotWritten);

        EXPECT_EQ(file.note(), StoreFile::Note::NoSpace);
        // The same sentence is expected for ENOSPC and EDQUOT and for either step, so callers need
        // not tell a full disk from a used-up quota.
        EXPECT_EQ(file.reason(), "no space left on the store's filesystem");
        EXPECT_EQ(readFile(storePath()), "old\n");
        // Neither a partly written temporary file nor a backup of a store that was not replaced
        // may stay behind.
        EXPECT_EQ(listFolder(folder()), std::set<std::string>{"programs.tsv"});
    }
}

TEST_F(StoreBackupKeepingTest, TheBoardKeepsItsLastSavesNoteForTheCaller)
{
    std::array<char, 256> reason{};
    int note = -1;
    EXPECT_EQ(DVB_GetSaveNote(&note, reason.data(), static_cast<int>(reason.size())), DVB_ERR_NOT_OPEN);
    openAndLoad();
    setAll({makeRecord(1, "One")});
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);  // the first store: nothing to keep
    ASSERT_EQ(DVB_GetSaveNote(&note, reason.data(), static_cast<int>(reason.size())), DVB_OK);
    EXPECT_EQ(note, DVB_NOTE_NONE);
    EXPECT_STREQ(reason.data(), "");
    // Two null pointers are refused with a size of -1 and of 1. Further down a null reason goes
    // through with size 0, for callers that want the note alone.
    EXPECT_EQ(DVB_GetSaveNote(nullptr, nullptr, -1), DVB_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DVB_GetSaveNote(nullptr, nullptr, 1), DVB_ERR_BAD_ARGUMENT);

    // Blocks the numbering as in the test above, this time to bring a note through the DVB calls.
    writeFile(backup(2147483647), "planted\n");
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    ASSERT_EQ(DVB_GetSaveNote(&note, reason.data(), 20), DVB_OK);
    EXPECT_EQ(note, DVB_NOTE_NO_BACKUP);
    EXPECT_STREQ(reason.data(), "the store replaced ");  // cut to fit: 19 bytes and the NUL

    // A list replaced whole must keep the store, backups off or not.
    ASSERT_EQ(DVB_CloseBoard(nullptr), DVB_OK);
    ::setenv("DBDVBX_BACKUPS", "0", 1);
    ASSERT_EQ(DVB_OpenBoard(nullptr), DVB_OK);
    const TunProgDataTag record = makeRecord(2, "Two");
    ASSERT_EQ(DVB_ReplaceDBProgData(kTunProgDataSize, &record, 1, nullptr), DVB_OK);
    // Read after the replacement but before the save: this is the text that must survive the
    // refused save and later turn up in backup 1.
    const std::string store = readFile(storePath());
    // With backups off an ordinary save would not care about the planted number; this one fails
    // because the replaced list makes the backup a required one.
    EXPECT_EQ(DVB_SaveDBProgData(), DVB_ERR_STORE_NOT_WRITTEN);
    ASSERT_EQ(DVB_GetSaveNote(&note, nullptr, 0), DVB_OK);
    EXPECT_EQ(note, DVB_NOTE_BACKUP_REQUIRED);
    EXPECT_EQ(readFile(storePath()), store);

    ASSERT_EQ(std::remove(backup(2147483647).c_str()), 0);
    // The failed save did not use up the requirement: the retry in the same session still makes a
    // backup, numbered 1 now that the planted file is gone.
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    ASSERT_EQ(DVB_GetSaveNote(&note, nullptr, 0), DVB_OK);
    EXPECT_EQ(note, DVB_NOTE_NONE);
    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.lock", "programs.tsv.~1~"}));
    EXPECT_EQ(readFile(backup(1)), store);
    // Then the store is the list again: backups off means none.
    ASSERT_EQ(DVB_SaveDBProgData(), DVB_OK);
    EXPECT_EQ(listFolder(folder()), (std::set<std::string>{"programs.tsv", "programs.tsv.lock", "programs.tsv.~1~"}));
    // An ordinary save with the limit at 0 leaves the existing backup alone, unlike a required
    // one, which clears the older ones away.
    EXPECT_EQ(readFile(backup(1)), store);
}

}  // namespace
