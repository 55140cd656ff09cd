#include "boardlib/StoreFile.h"

#include "boardlib/RangeThreads.h"
#include "boardlib/StoreBackups.h"
#include "boardlib/StoreNames.h"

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

// How much written text the disk is asked to start on at a time.
constexpr off_t kWritebackStep = off_t{4} * 1024 * 1024;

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
    // O_NONBLOCK: a FIFO must not hang the open (and a device is refused
    // below before anything is read from it). O_NOFOLLOW: the path was
    // resolved at Open Board; a link planted since is not followed.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        return fd;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        outcome = ReadOutcome::Unreadable;
        fd.reset();
    } else if (info.st_size > static_cast<off_t>(kMaxStoreBytes)) {
        outcome = ReadOutcome::TooLarge;
        fd.reset();
    } else if (size) {
        *size = info.st_size;
    }
    return fd;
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
    const std::string& store = location.storePath();
    // Every name is built before the first file exists, so nothing below
    // allocates and no exception can strand a temporary file.
    std::string temp = StoreNames::tempTemplate(location);
    std::string second = temp + ".old";  // the old store's second name, when there is no exchange
    const StoreBackups backups(location, m_backupLimit);

    // The store itself, not what a link there points to: the path was
    // resolved at Open Board, and a link planted since is refused.
    struct stat info {};
    const bool present = ::lstat(store.c_str(), &info) == 0;
    if (!present && errno != ENOENT)
        return WriteOutcome::NotWritten;
    if (present && !S_ISREG(info.st_mode))
        return WriteOutcome::NotWritten;
    const mode_t mode = present ? info.st_mode & 0777 : 0600;  // never set-id
    const std::string backup = present && backups.limit() > 0 ? backups.nextPath() : std::string();
    const std::vector<std::string> dueForRemoval
        = backup.empty() ? std::vector<std::string>() : backups.dueForRemoval();

    UniqueFd fd(m_ops.createTemp(temp));
    if (!fd.isOpen())
        return WriteOutcome::NotWritten;
    std::copy(temp.begin(), temp.end(), second.begin());  // same length: the chosen name

    const bool written = keepOwner(fd.get(), present ? &info : nullptr) && m_ops.setMode(fd.get(), mode) == 0
        && writeAll(fd.get(), source) && m_ops.sync(fd.get()) == 0 && m_ops.close(fd.release()) == 0;
    if (!written) {
        fd.reset();
        m_ops.remove(temp);
        return WriteOutcome::NotWritten;
    }

    // The backup: a second name for the old store, kept after the save.
    const bool backedUp = !backup.empty() && m_ops.link(store, backup) == 0;
    if (!backup.empty() && !backedUp && !linksUnsupported(errno)) {
        m_ops.remove(temp);
        return WriteOutcome::NotWritten;
    }

    // How the old store can be put back until the folder is flushed.
    enum class Undo { RemoveNew, Exchange, RenameBackup, RenameSecond, None };
    Undo undo = Undo::RemoveNew;
    if (present && m_ops.exchange(temp, store) == 0) {
        undo = Undo::Exchange;  // temp now names the old store
    } else if (present && errno != EINVAL && errno != ENOSYS) {
        m_ops.remove(temp);
        if (backedUp)
            m_ops.remove(backup);
        return WriteOutcome::NotWritten;
    } else {
        // No exchange here: the old store keeps a second name of its own, one
        // nobody can plant in advance, while the new one is renamed over it.
        if (present && backedUp) {
            undo = Undo::RenameBackup;
        } else if (present) {
            const SecondName kept = linkSecond(store, second);
            if (kept == SecondName::Failed) {
                m_ops.remove(temp);
                return WriteOutcome::NotWritten;
            }
            undo = kept == SecondName::Linked ? Undo::RenameSecond : Undo::None;
        }
        if (m_ops.rename(temp, store) != 0) {
            m_ops.remove(temp);
            if (backedUp)
                m_ops.remove(backup);
            if (undo == Undo::RenameSecond)
                m_ops.remove(second);
            return WriteOutcome::NotWritten;
        }
    }

    if (m_ops.syncFolder(location.folder()) != 0) {
        // The new store is named but may not survive a crash: put the old one
        // back, so that "not written" stays true.
        switch (undo) {
        case Undo::RemoveNew:
            m_ops.remove(store);
            break;
        case Undo::Exchange:
            m_ops.exchange(temp, store);
            m_ops.remove(temp);
            break;
        case Undo::RenameBackup:
            m_ops.rename(backup, store);
            break;
        case Undo::RenameSecond:
            m_ops.rename(second, store);
            break;
        case Undo::None:
            break;  // FIXME: without hard links the new store stays
        }
        if (backedUp && undo != Undo::RenameBackup)
            m_ops.remove(backup);
        m_ops.syncFolder(location.folder());
        return WriteOutcome::NotWritten;
    }

    // What fails to go here is a leftover that the next Open Board removes.
    if (undo == Undo::Exchange)
        m_ops.remove(temp);
    else if (undo == Undo::RenameSecond)
        m_ops.remove(second);
    for (const std::string& path : dueForRemoval)
        m_ops.remove(path);
    return WriteOutcome::Written;
}

bool StoreFile::keepOwner(int fd, const struct stat* old)
{
    if (!old || (old->st_uid == ::geteuid() && old->st_gid == ::getegid()))
        return true;
    // Root keeps the owner and group of someone else's store (sudo -E); a
    // user can keep a group of theirs, and saves the store as their own
    // otherwise.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? old->st_uid : static_cast<uid_t>(-1);
    return m_ops.setOwner(fd, owner, old->st_gid) == 0 || !root;
}

StoreFile::SecondName StoreFile::linkSecond(const std::string& store, std::string& second)
{
    constexpr int kTries = 16;  // a taken random name is a planted one: try others
    for (int i = 0; i < kTries; ++i) {
        if (!StoreNames::randomizeOld(second))
            return SecondName::Failed;
        if (m_ops.link(store, second) == 0)
            return SecondName::Linked;
        if (linksUnsupported(errno))
            return SecondName::Unsupported;
        if (errno != EEXIST)
            return SecondName::Failed;
    }
    return SecondName::Failed;
}

bool StoreFile::writeAll(int fd, Source& source)
{
    // The disk writes what is done while the rest is being formatted.
    off_t written = 0;
    off_t flushed = 0;
    for (std::string_view piece = source.next(); !piece.empty(); piece = source.next()) {
        if (!writeAll(fd, piece))
            return false;
        written += static_cast<off_t>(piece.size());
        if (written - flushed >= kWritebackStep) {
            m_ops.startWriteback(fd, flushed, written - flushed);
            flushed = written;
        }
    }
    return !source.failed();
}

bool StoreFile::writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t done = m_ops.write(fd, text.data(), text.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = EIO;  // no progress and no error: give up rather than spin
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}
