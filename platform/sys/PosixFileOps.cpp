/*
 * Passes each step of a file replacement to the matching system call and hands its result back,
 * with errno as the report of a failure. The class keeps no state, so the order of the steps, and
 * repeating a short or interrupted write, are up to the caller. Syncing a folder takes several
 * calls, with a descriptor held just for that time.
 */
#include "platform/sys/PosixFileOps.h"

#include "platform/sys/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PosixFileOps::createTemp(std::string& templ)
{
    // The chosen name is written over the X's in the caller's own string, whose length stays the
    // same.
    return ::mkostemp(templ.data(), O_CLOEXEC);
}

int PosixFileOps::setMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int PosixFileOps::setOwner(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

ssize_t PosixFileOps::write(int fd, const char* data, std::size_t size)
{
    return ::write(fd, data, size);
}

void PosixFileOps::startWriteback(int fd, off_t offset, off_t size)
{
    ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
}

int PosixFileOps::sync(int fd)
{
    return ::fsync(fd);
}

int PosixFileOps::close(int fd)
{
    return ::close(fd);
}

int PosixFileOps::link(const std::string& from, const std::string& to)
{
    return ::link(from.c_str(), to.c_str());
}

int PosixFileOps::rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str());
}

int PosixFileOps::exchange(const std::string& first, const std::string& second)
{
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
}

int PosixFileOps::syncFolder(const std::string& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        return -1;
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return -1;
    return 0;
}

int PosixFileOps::remove(const std::string& path)
{
    return ::unlink(path.c_str());
}
