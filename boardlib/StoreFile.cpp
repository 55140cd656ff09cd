#include "boardlib/StoreFile.h"

#include "boardlib/RangeThreads.h"
#include "boardlib/StoreBackups.h"
#include "platform/sys/AtomicReplace.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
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

UniqueFd StoreFile::openForReading(const std::string& path, ReadOutcome& outcome, off_t* size)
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
    if (size)
        *size = static_cast<off_t>(opened.value().size);
    return std::move(opened.value().fd);
}

StoreFile::ReadOutcome StoreFile::read(const std::string& path, Sink& sink)
{
    ReadOutcome outcome = ReadOutcome::Read;
    const UniqueFd fd = openForReading(path, outcome);
    if (!fd.isOpen())
        return outcome;
    std::size_t total = 0;
    outcome = readRange(fd.get(), 0, kToTheEnd, sink, total);
    return outcome == ReadOutcome::Read && total == 0 ? ReadOutcome::Empty : outcome;
}

StoreFile::ReadOutcome StoreFile::read(const std::string& path, const std::vector<Sink*>& sinks)
{
    ReadOutcome outcome = ReadOutcome::Read;
    off_t size = 0;
    const UniqueFd fd = openForReading(path, outcome, &size);
    if (!fd.isOpen())
        return outcome;
    const std::size_t ranges = std::clamp<std::size_t>(
        static_cast<std::size_t>(size) / kMinRangeBytes, 1, std::max<std::size_t>(1, sinks.size()));
    // Range k is [starts[k], starts[k + 1]); the last one runs to the end of
    // the file, however far that is by then.
    std::vector<off_t> starts(ranges + 1, 0);
    for (std::size_t k = 1; k < ranges; ++k) {
        const auto nominal = static_cast<off_t>(static_cast<std::size_t>(size) / ranges * k);
        starts[k] = std::max(starts[k - 1], lineStart(fd.get(), nominal, size));
    }
    starts[ranges] = kToTheEnd;

    struct Result {
        ReadOutcome outcome = ReadOutcome::Read;
        std::size_t total = 0;
        std::exception_ptr thrown;
    };
    std::vector<Result> results(ranges);
    const auto run = [&](std::size_t k) noexcept {
        try {
            const off_t end = starts[k + 1];
            if (end != kToTheEnd && end == starts[k])
                return;  // nothing in this range
            sinks[k]->expect(end == kToTheEnd ? static_cast<std::size_t>(size - std::min(size, starts[k]))
                                              : static_cast<std::size_t>(end - starts[k]));
            results[k].outcome = readRange(fd.get(), starts[k], end, *sinks[k], results[k].total);
        } catch (...) {
            results[k].thrown = std::current_exception();
        }
    };
    runRangesAtOnce(ranges, run);
    std::size_t total = 0;
    for (const Result& result : results) {
        if (result.thrown)
            std::rethrow_exception(result.thrown);
        if (result.outcome != ReadOutcome::Read)
            return result.outcome;
        total += result.total;
    }
    return total == 0 ? ReadOutcome::Empty : ReadOutcome::Read;
}

off_t StoreFile::lineStart(int fd, off_t at, off_t size)
{
    char window[4096];
    for (off_t from = at - 1; from < size;) {
        const ssize_t got = ::pread(fd, window, sizeof window, from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return size;  // the range readers meet the error or the end themselves
        if (const auto* newline = static_cast<const char*>(std::memchr(window, '\n', static_cast<std::size_t>(got))))
            return from + (newline - window) + 1;
        from += got;
    }
    return size;
}

StoreFile::ReadOutcome StoreFile::readRange(int fd, off_t begin, off_t end, Sink& sink, std::size_t& total)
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
        const off_t at = begin + static_cast<off_t>(total);
        std::size_t wanted = capacity - used;
        if (end != kToTheEnd)
            wanted = std::min(wanted, static_cast<std::size_t>(end - at));
        if (wanted == 0)
            break;
        const ssize_t got = ::pread(fd, buffer.get() + used, wanted, at);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ReadOutcome::Unreadable;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(begin) + total > kMaxStoreBytes)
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
