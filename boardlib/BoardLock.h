#pragma once
// The board's exclusive lock: flock(LOCK_EX) on a lock file beside the store.
// The store itself is not locked because each save renames a new file over
// it. The lock file is created when missing (mode 0600) and never removed:
// removing it would let a second process lock a fresh file while the first
// still holds the old one. Locks conflict between processes and between two
// opens of the same lock file in one process. The descriptor is close-on-exec,
// so a program started by the editor does not keep the board locked; process
// exit releases the lock.

#include "boardlib/UniqueFd.h"

#include <string>

class BoardLock {
public:
    enum class Outcome {
        Locked,       // this object now holds the lock
        Busy,         // someone else holds it
        Unavailable,  // the lock file cannot be opened or locked
    };

    BoardLock() noexcept = default;
    BoardLock(BoardLock&&) noexcept = default;
    BoardLock& operator=(BoardLock&&) noexcept = default;
    ~BoardLock() { release(); }

    // Takes the lock without waiting. A lock this object holds already is
    // released first.
    Outcome acquire(const std::string& lockPath) noexcept;
    void release() noexcept;
    bool isHeld() const noexcept { return m_fd.isOpen(); }

private:
    UniqueFd m_fd;
};
