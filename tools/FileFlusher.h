#pragma once
// Flushes a file that is still being written to disk, on a thread of its
// own, a few MiB at a time: AtomicFile's flush before the rename then waits
// only for the last few MiB instead of the whole file.
//
// Starting the writeback early (sync_file_range) is not enough where the
// disk is a virtual one: the guest's writeback only reaches the host's cache,
// and the flush at the end still waits for all of it to reach the disk. A
// flush (fdatasync) while the rest is still being made lets the host write
// the first part meanwhile.
//
// The thread starts with the first flush; a file written in one go gets none.
// It touches nothing but the file descriptor, which must stay open until
// stop() or the destructor.

#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>

class FileFlusher {
public:
    // How much newly written data makes a flush worth starting.
    static constexpr off_t kStep = off_t{4} * 1024 * 1024;

    explicit FileFlusher(int fd) noexcept : m_fd(fd) {}
    FileFlusher(const FileFlusher&) = delete;
    FileFlusher& operator=(const FileFlusher&) = delete;
    // stop(), its result dropped.
    ~FileFlusher();

    // The file now holds size bytes: when kStep of them are newer than the
    // last flush's, the thread flushes them (after the flush it is in, if
    // any). Where no thread can be started, nothing is flushed early.
    void written(off_t size) noexcept;
    // Waits for the flush in flight, if any, and ends the thread. Returns the
    // errno of the first flush that failed, 0 when none did: a failed flush
    // is reported once, so the caller's own flush may not see it again.
    int stop() noexcept;

private:
    void run() noexcept;

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    off_t m_wanted = 0;   // the size the next flush should cover
    off_t m_flushed = 0;  // the size the last flush started with covered
    int m_error = 0;
    bool m_stopping = false;
    bool m_unstartable = false;
    std::thread m_thread;
};
