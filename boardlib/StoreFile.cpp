#include "boardlib/StoreFile.h"

#include "boardlib/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Errors that say "this filesystem has no hard links", not "this failed".
bool linksUnsupported(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

}  // namespace

StoreFile::ReadResult StoreFile::read(const std::string& path)
{
    ReadResult result;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        result.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        return result;
    }
    result.outcome = ReadOutcome::Unreadable;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode))
        return result;

    // The size is a hint only: read to the end whatever it says.
    std::string& text = result.text;
    text.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = ::read(fd.get(), text.data() + used, text.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            text.clear();
            return result;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    result.outcome = ReadOutcome::Read;
    return result;
}

StoreFile::WriteOutcome StoreFile::replace(const StoreLocation& location, std::string_view text)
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

    const bool written = m_ops.setMode(fd.get(), mode) == 0 && writeAll(fd.get(), text)
        && m_ops.sync(fd.get()) == 0 && m_ops.close(fd.release()) == 0;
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
