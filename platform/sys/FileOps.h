#pragma once
// The filesystem steps of an atomic replacement (see AtomicReplace), behind
// one small interface so that tests can make any step fail or stop the
// process before it. Each call behaves as its POSIX namesake and reports the
// same way: -1 (or -1 as ssize_t) with errno set on failure. PosixFileOps is
// the real filesystem.

#include <sys/types.h>

#include <cstddef>
#include <string>

class FileOps {
public:
    virtual ~FileOps() = default;

    // Like mkstemp: templ ends in "XXXXXX", which is replaced by the name
    // chosen. The new file is opened read-write, close-on-exec, mode 0600.
    // Returns the descriptor.
    virtual int createTemp(std::string& templ) = 0;
    // fchmod.
    virtual int setMode(int fd, mode_t mode) = 0;
    // fchown; -1 leaves that id as it is.
    virtual int setOwner(int fd, uid_t owner, gid_t group) = 0;
    // write: may write fewer bytes than asked; the caller loops.
    virtual ssize_t write(int fd, const char* data, std::size_t size) = 0;
    // Starts writing [offset, offset + size) of the file to disk without
    // waiting for it, so that the sync after the last write has less left to
    // wait for. Only a hint: it reports nothing, and doing nothing is right.
    virtual void startWriteback(int fd, off_t offset, off_t size)
    {
        (void)fd;
        (void)offset;
        (void)size;
    }
    // fsync.
    virtual int sync(int fd) = 0;
    // close: the descriptor is gone afterwards whatever the result.
    virtual int close(int fd) = 0;
    // link (a second name for the same file).
    virtual int link(const std::string& from, const std::string& to) = 0;
    // rename.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // renameat2 with RENAME_EXCHANGE: both names must exist, and each then
    // names the other's file, in one step. EINVAL (or ENOSYS) where the
    // filesystem or kernel cannot do it.
    virtual int exchange(const std::string& first, const std::string& second) = 0;
    // Flushes the folder's entries to disk (open the folder, fsync, close).
    virtual int syncFolder(const std::string& folder) = 0;
    // unlink.
    virtual int remove(const std::string& path) = 0;

protected:
    FileOps() = default;
    FileOps(const FileOps&) = default;
    FileOps& operator=(const FileOps&) = default;
};
