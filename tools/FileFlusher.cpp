/*
 * Runs fdatasync on a background thread while the file is still growing. written() records the new
 * size under the mutex and wakes run(), which flushes with the mutex released so that the writer
 * is not held up; stop() ends the loop and joins.
 */
#include "tools/FileFlusher.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

FileFlusher::~FileFlusher()
{
    stop();
}

void FileFlusher::written(off_t size) noexcept
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping || m_unstartable || size - m_flushed < kStep)
            return;
        m_wanted = size;
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                m_unstartable = true;  // the caller's flush does it all
                return;
            }
        }
    }
    m_wake.notify_one();
}

void FileFlusher::run() noexcept
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || m_wanted > m_flushed; });
        if (m_stopping)
            return;
        // Taken before the flush starts, so bytes reported during it still count towards the next
        // one.
        m_flushed = m_wanted;
        lock.unlock();
        const int result = ::fdatasync(m_fd);
        const int error = result == 0 ? 0 : errno;
        lock.lock();
        if (error != 0 && m_error == 0)
            m_error = error;
    }
}

int FileFlusher::stop() noexcept
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    // Read without the lock, since the thread that sets it has ended.
    return m_error;
}
