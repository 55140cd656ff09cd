#include "boardlib/StoreFile.h"

#include "boardlib/StoreBackups.h"
#include "platform/sys/AtomicReplace.h"
#include "platform/sys/RegularFile.h"

#include <cerrno>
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

}  // namespace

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

StoreFile::WriteOutcome StoreFile::replace(const StoreLocation& location, std::string_view text)
{
    WholeText source(text);
    return replace(location, source);
}

StoreFile::WriteOutcome StoreFile::replace(const StoreLocation& location, Source& source)
{
    // Every name is built before the first file exists.
    const StoreBackups backups(location, m_backupLimit);
    std::string backup = backups.limit() > 0 ? backups.nextPath() : std::string();
    const std::vector<std::string> dueForRemoval
        = backup.empty() ? std::vector<std::string>() : backups.dueForRemoval();
    AtomicReplace file(m_ops, location.storePath(),
        {AtomicReplace::Links::Refuse, AtomicReplace::NewMode::Private, AtomicReplace::Owner::Keep});
    const bool backingUp = !backup.empty();

    if (!file.begin())
        return WriteOutcome::NotWritten;
    for (std::string_view piece = source.next(); !piece.empty(); piece = source.next()) {
        if (!file.write(piece))
            return WriteOutcome::NotWritten;
    }
    if (source.failed())
        return WriteOutcome::NotWritten;  // the temporary file goes with file
    // The backup: a second name for the old store, kept after the save.
    const auto keepBackup = [&backup](FileOps& ops, const std::string& store) -> FileResult<std::string> {
        if (backup.empty() || ops.link(store, backup) == 0)
            return std::move(backup);
        if (linksUnsupported(errno))
            return std::string();  // no backups on this filesystem
        return FileError::fromErrno(FileError::Step::Hook);
    };
    if (!file.commit(keepBackup))
        return WriteOutcome::NotWritten;

    // What fails to go here is an extra backup, which the next save removes.
    if (backingUp && file.targetExisted()) {
        for (const std::string& path : dueForRemoval)
            m_ops.remove(path);
    }
    return WriteOutcome::Written;
}
