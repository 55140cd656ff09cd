#include "boardlib/StoreFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The read buffer: large enough that the system calls cost little, small
// enough to stay in a core's cache while the lines in it are parsed.
constexpr std::size_t kReadChunk = 256 * 1024;

// How much written text the disk is asked to start on at a time.
constexpr off_t kWritebackStep = 4 * 1024 * 1024;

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

UniqueFd StoreFile::openForReading(const std::string& path, ReadOutcome& outcome)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        return fd;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        outcome = ReadOutcome::Unreadable;
        fd.reset();
    }
    return fd;
}

StoreFile::ReadOutcome StoreFile::read(const std::string& path, Sink& sink)
{
    ReadOutcome outcome = ReadOutcome::Read;
    const UniqueFd fd = openForReading(path, outcome);
    if (!fd.isOpen())
        return outcome;

    // The buffer holds the unfinished line at its front and fills up behind
    // it; everything up to the last "\n" goes to the sink.
    std::size_t capacity = kReadChunk;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    while (true) {
        if (used == capacity) {
            // A line longer than the buffer: make room for all of it.
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(fd.get(), buffer.get() + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ReadOutcome::Unreadable;
        }
        if (got == 0)
            break;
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
    std::string temp = location.folder() + "/." + location.fileName() + ".XXXXXX";
    std::string backup = temp + ".old";

    enum class OldStore { Absent, Present };
    OldStore old = OldStore::Absent;
    mode_t mode = 0600;
    struct stat info {};
    if (::stat(store.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return WriteOutcome::NotWritten;
        old = OldStore::Present;
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return WriteOutcome::NotWritten;
    }

    UniqueFd fd(m_ops.createTemp(temp));
    if (!fd.isOpen())
        return WriteOutcome::NotWritten;
    std::copy(temp.begin(), temp.end(), backup.begin());  // same length: the chosen name

    const bool written = m_ops.setMode(fd.get(), mode) == 0 && writeAll(fd.get(), source) && m_ops.sync(fd.get()) == 0
        && m_ops.close(fd.release()) == 0;
    if (!written) {
        fd.reset();
        m_ops.remove(temp);
        return WriteOutcome::NotWritten;
    }

    enum class Backup { None, Kept };
    Backup kept = Backup::None;
    if (old == OldStore::Present) {
        if (m_ops.link(store, backup) == 0) {
            kept = Backup::Kept;
        } else if (!linksUnsupported(errno)) {
            m_ops.remove(temp);
            return WriteOutcome::NotWritten;
        }
    }

    if (m_ops.rename(temp, store) != 0) {
        m_ops.remove(temp);
        if (kept == Backup::Kept)
            m_ops.remove(backup);
        return WriteOutcome::NotWritten;
    }

    if (m_ops.syncFolder(location.folder()) != 0) {
        // The new store is named but may not survive a crash: put the old one
        // back, so that "not written" stays true.
        if (kept == Backup::Kept)
            m_ops.rename(backup, store);
        else if (old == OldStore::Absent)
            m_ops.remove(store);
        m_ops.syncFolder(location.folder());
        return WriteOutcome::NotWritten;
    }

    if (kept == Backup::Kept)
        m_ops.remove(backup);  // FIXME: a failure here leaves the dot file behind
    return WriteOutcome::Written;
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
    return true;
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
