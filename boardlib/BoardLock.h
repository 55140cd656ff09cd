#pragma once
// The board's exclusive lock: flock(LOCK_EX) on a lock file beside the store.
// The store itself is not locked because each save renames a new file over
// it. The lock file is created when missing (mode 0600) and never removed:
// removing it would let a second process lock a fresh file while the first
// still holds the old one. It is opened without following a symbolic link
// (a planted link makes the lock unavailable, and nothing is created at its
// target) and must be a regular file. Locks conflict between processes and
// between two opens of the same lock file in one process. The descriptor is
// close-on-exec, so a program started by the editor does not keep the board
// locked; process exit releases the lock.
//
// On a read-only filesystem nobody can change the store, so the lock is only
// a courtesy: an existing lock file is locked all the same (opened for
// reading), and a missing one is not needed.

#include "platform/sys/UniqueFd.h"

#include <string>

class BoardLock {
public:
    enum class Outcome {
        Locked,       // this object now holds the lock
        ReadOnly,     // the lock file's filesystem is read-only: the lock is
                      // held when the lock file exists, and none is needed
        Busy,         // someone else holds it
        Unavailable,  // the lock file cannot be opened or locked, or it is
                      // not a regular file
    };

    BoardLock() noexcept = default;
    BoardLock(BoardLock&&) noexcept = default;
    BoardLock& operator=(BoardLock&&) noexcept = default;
    ~BoardLock() { release(); }

    // Takes the lock without waiting. A lock this object holds already is
    // released first.
    Outcome acquire(const std::string& lockPath) noexcept;
    // For a board opened for reading: creates nothing. An existing lock file
    // is locked shared (Busy while someone holds it exclusively, so a reader
    // never sees a list the editor is about to save); a missing one means
    // nobody has the board open, and ReadOnly is returned without a lock.
    Outcome acquireShared(const std::string& lockPath) noexcept;
    void release() noexcept;

private:
    // Locks fd (LOCK_EX or LOCK_SH, never waiting) and keeps it; success on
    // success, Busy or Unavailable otherwise.
    Outcome take(UniqueFd fd, int operation, Outcome success) noexcept;
    UniqueFd m_fd;
};
