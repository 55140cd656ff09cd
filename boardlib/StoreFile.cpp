#include "boardlib/StoreFile.h"

#include "boardlib/StoreBackups.h"
#include "platform/sys/AtomicReplace.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The read buffer: large enough that the system calls cost little, small
// enough to stay in a core's cache while the lines in it are parsed.
constexpr std::size_t kReadChunk = std::size_t{256} * 1024;

// A text already in memory, as one piece.
class WholeText final : public StoreFile::Source {
public:
    explicit WholeText(std::string_view text) noexcept : m_text(text) {}
    std::string_view next() noexcept override { return std::exchange(m_text, std::string_view()); }

private:
    std::string_view m_text;
};

// Errors that say "this filesystem has no hard links", not "this failed".
bool linksUnsupported(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

bool noSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Copies the store to backup through a temporary file of the store's own
// leftover pattern (see StoreNames), so a killed copy is swept at Open Board.
FileResult<> copyStore(FileOps& ops, const StoreLocation& location, const std::string& backup)
{
    FileResult<RegularFile::Opened> opened
        = RegularFile::open(location.storePath(), RegularFile::Links::Refuse, StoreFile::kMaxStoreBytes);
    if (!opened)
        return opened.error();
    struct stat old {};
    if (::fstat(opened.value().fd.get(), &old) != 0)
        return FileError::fromErrno(FileError::Step::Look);
    std::string temp = location.folder() + (location.folder() == "/" ? "." : "/.") + location.fileName() + ".XXXXXX";
    const int fd = ops.createTemp(temp);
    if (fd < 0)
        return FileError::fromErrno(FileError::Step::CreateTemp);
    const auto fail = [&](FileError error, bool open) -> FileResult<> {
        if (open)
            ops.close(fd);
        ops.remove(temp);
        return error;
    };
    if (ops.setMode(fd, old.st_mode & 0777) != 0)
        return fail(FileError::fromErrno(FileError::Step::SetMode), true);
    std::vector<char> buffer(kReadChunk);
    while (true) {
        const ssize_t got = ::read(opened.value().fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(FileError::fromErrno(FileError::Step::Read), true);
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ops.write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return fail(FileError::fromErrno(FileError::Step::Write), true);
            done += put;
        }
    }
    if (ops.sync(fd) != 0)
        return fail(FileError::fromErrno(FileError::Step::Sync), true);
    if (ops.close(fd) != 0)
        return fail(FileError::fromErrno(FileError::Step::Close), false);
    if (ops.rename(temp, backup) != 0)
        return fail(FileError::fromErrno(FileError::Step::Hook), false);
    return {};
}

// Counts the lines of a store without reading them.
class LineCounter final : public StoreFile::Sink {
public:
    bool take(std::string_view piece) override
    {
        for (const char* p = piece.data(); (p = static_cast<const char*>(std::memchr(
                                                p, '\n', static_cast<std::size_t>(piece.data() + piece.size() - p))));
             ++p)
            ++m_lines;
        return true;
    }
    long long lines() const noexcept { return m_lines; }

private:
    long long m_lines = 0;
};

}  // namespace

int StoreFile::countEntryLines(const std::string& path)
{
    LineCounter counter;
    switch (read(path, counter)) {
    case ReadOutcome::Read:
        return static_cast<int>(std::clamp<long long>(counter.lines() - 1, 0, INT_MAX));
    case ReadOutcome::Missing:
    case ReadOutcome::Empty:
        return 0;
    default:
        return -1;
    }
}

UniqueFd StoreFile::openForReading(const std::string& path, ReadOutcome& outcome, std::size_t& size)
{
    // Links refused: the path was resolved at Open Board, and a link planted
    // since is not followed.
    FileResult<RegularFile::Opened> opened = RegularFile::open(path, RegularFile::Links::Refuse, kMaxStoreBytes);
    if (!opened) {
        const FileError& error = opened.error();
        outcome = error.missing()                           ? ReadOutcome::Missing
            : error.problem == FileError::Problem::TooLarge ? ReadOutcome::TooLarge
                                                            : ReadOutcome::Unreadable;
        return UniqueFd();
    }
    size = opened.value().size;
    return std::move(opened.value().fd);
}

StoreFile::ReadOutcome StoreFile::read(const std::string& path, Sink& sink)
{
    ReadOutcome outcome = ReadOutcome::Read;
    std::size_t size = 0;
    const UniqueFd fd = openForReading(path, outcome, size);
    if (!fd.isOpen())
        return outcome;
    sink.expect(size);
    std::size_t total = 0;
    outcome = feed(fd.get(), sink, total);
    return outcome == ReadOutcome::Read && total == 0 ? ReadOutcome::Empty : outcome;
}

StoreFile::ReadOutcome StoreFile::feed(int fd, Sink& sink, std::size_t& total)
{
    // The buffer holds the unfinished line at its front and fills up behind
    // it; everything up to the last "\n" goes to the sink.
    std::size_t capacity = kReadChunk;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    total = 0;  // the size says nothing about a file that grows
    while (true) {
        if (used == capacity) {
            // A line longer than the buffer: make room for all of it.
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(fd, buffer.get() + used, capacity - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ReadOutcome::Unreadable;
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
        if (total > kMaxStoreBytes)
            return ReadOutcome::TooLarge;
        // The kept part has no "\n": only the new bytes can end a line.
        const auto* lastNewline
            = static_cast<const char*>(::memrchr(buffer.get() + used, '\n', static_cast<std::size_t>(got)));
        used += static_cast<std::size_t>(got);
        if (!lastNewline)
            continue;
        const std::size_t lines = static_cast<std::size_t>(lastNewline - buffer.get()) + 1;
        if (!sink.take(std::string_view(buffer.get(), lines)))
            return ReadOutcome::Refused;
        std::memmove(buffer.get(), buffer.get() + lines, used - lines);
        used -= lines;
    }
    if (used != 0 && !sink.take(std::string_view(buffer.get(), used)))
        return ReadOutcome::Refused;
    return ReadOutcome::Read;
}

StoreFile::WriteOutcome StoreFile::replace(const StoreLocation& location, std::string_view text, Backup backup)
{
    WholeText source(text);
    return replace(location, source, backup);
}

StoreFile::WriteOutcome StoreFile::failed(const FileError& error)
{
    if (m_note == Note::None && error.problem == FileError::Problem::System && noSpace(error.error)) {
        m_note = Note::NoSpace;
        m_reason = "no space left on the store's filesystem";
    }
    return WriteOutcome::NotWritten;
}

FileResult<std::string> StoreFile::keepBackup(const StoreLocation& location, const std::string& path, Backup backup)
{
    std::string why;
    if (path.empty()) {
        why = "backup numbers have run out: a file named "
            + StoreBackups(location, 0).pathOf(StoreBackups::kHighestNumber) + " is in the store's folder";
    } else {
        if (m_ops.link(location.storePath(), path) == 0)
            return path;
        if (!linksUnsupported(errno))
            return FileError::fromErrno(FileError::Step::Hook);
        const FileResult<> copied = copyStore(m_ops, location, path);
        if (copied)
            return path;
        const bool full = copied.error().problem == FileError::Problem::System && noSpace(copied.error().error);
        if (full && backup == Backup::Required)
            return copied.error();  // failed() names the full disk
        why = full ? "no space left on the store's filesystem for a backup"
                   : "the store's filesystem has no hard links, and a copy could not be made";
    }
    m_reason = "the store replaced is in no backup: " + why;
    if (backup == Backup::AsConfigured) {
        m_note = Note::NoBackup;
        return std::string();
    }
    m_note = Note::BackupRequired;
    m_reason = "the store it would replace cannot be kept as a backup: " + why;
    return FileError::refused(FileError::Step::Hook, FileError::Problem::SourceFailed);
}

StoreFile::WriteOutcome StoreFile::replace(const StoreLocation& location, Source& source, Backup backup)
{
    m_note = Note::None;
    m_reason.clear();
    // Every name is built before the first file exists. A required backup
    // with backups off is the one backup kept.
    const int limit = backup == Backup::Required ? std::max(m_backupLimit, 1) : m_backupLimit;
    const StoreBackups backups(location, limit);
    const std::string next = limit > 0 ? backups.nextPath() : std::string();
    const std::vector<std::string> dueForRemoval = next.empty() ? std::vector<std::string>() : backups.dueForRemoval();
    AtomicReplace file(m_ops, location.storePath(),
        {AtomicReplace::Links::Refuse, AtomicReplace::NewMode::Private, AtomicReplace::Owner::Keep});

    if (const FileResult<> begun = file.begin(); !begun)
        return failed(begun.error());
    for (std::string_view piece = source.next(); !piece.empty(); piece = source.next()) {
        if (const FileResult<> written = file.write(piece); !written)
            return failed(written.error());
    }
    if (source.failed())
        return WriteOutcome::NotWritten;  // the temporary file goes with file
    // The backup: a second name for the old store (or a copy), kept after the save.
    bool made = false;
    const auto hook = [&](FileOps&, const std::string&) -> FileResult<std::string> {
        if (limit == 0)
            return std::string();
        FileResult<std::string> kept = keepBackup(location, next, backup);
        made = kept.ok() && !kept.value().empty();
        return kept;
    };
    if (const FileResult<> committed = file.commit(hook); !committed)
        return failed(committed.error());

    // What fails to go here is an extra backup, which the next save removes.
    if (made) {
        for (const std::string& path : dueForRemoval)
            m_ops.remove(path);
    }
    return WriteOutcome::Written;
}
