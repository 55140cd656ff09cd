#include "platform/sys/UniqueFd.h"

#include <unistd.h>

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        reset();
        m_fd = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    reset();
}

int UniqueFd::release() noexcept
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void UniqueFd::reset() noexcept
{
    if (m_fd >= 0) {
        // Not retried on EINTR: on Linux the descriptor is gone either way.
        ::close(m_fd);
        m_fd = -1;
    }
}
