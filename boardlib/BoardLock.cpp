#include "boardlib/BoardLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace {

// O_NONBLOCK: a FIFO planted at the path must not hang the open.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

}  // namespace

BoardLock::Outcome BoardLock::acquire(const std::string& lockPath) noexcept
{
    release();
    Outcome success = Outcome::Locked;
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0600));
    if (!fd.isOpen()) {
        if (errno != EROFS)
            return Outcome::Unavailable;
        success = Outcome::ReadOnly;
        fd = UniqueFd(::open(lockPath.c_str(), O_RDONLY | kOpenFlags));
        if (!fd.isOpen())
            return errno == ENOENT ? Outcome::ReadOnly : Outcome::Unavailable;
    }
    return take(std::move(fd), LOCK_EX, success);
}

BoardLock::Outcome BoardLock::acquireShared(const std::string& lockPath) noexcept
{
    release();
    UniqueFd fd(::open(lockPath.c_str(), O_RDONLY | kOpenFlags));
    if (!fd.isOpen())
        return errno == ENOENT ? Outcome::ReadOnly : Outcome::Unavailable;
    return take(std::move(fd), LOCK_SH, Outcome::ReadOnly);
}

BoardLock::Outcome BoardLock::take(UniqueFd fd, int operation, Outcome success) noexcept
{
    // Only a regular file is a lock: a folder or a FIFO planted at the path
    // is refused.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Outcome::Unavailable;
    int result = 0;
    do {
        result = ::flock(fd.get(), operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
    m_fd = std::move(fd);
    return success;
}

void BoardLock::release() noexcept
{
    if (!m_fd.isOpen())
        return;
    // Unlock explicitly: a child forked without exec may share the descriptor,
    // and closing our copy alone would leave the board locked.
    ::flock(m_fd.get(), LOCK_UN);
    m_fd.reset();
}
