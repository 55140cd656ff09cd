#include "boardlib/BoardLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <utility>

BoardLock::Outcome BoardLock::acquire(const std::string& lockPath) noexcept
{
    release();
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
    if (!fd.isOpen())
        return Outcome::Unavailable;
    int result = 0;
    do {
        result = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
    m_fd = std::move(fd);
    return Outcome::Locked;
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
