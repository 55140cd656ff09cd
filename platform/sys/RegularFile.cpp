/*
 * Turns a path into a checked descriptor, and a descriptor into a string of bounded size. Opening
 * settles the file's type and size before any byte is read; reading then counts what really
 * arrives, because the size seen earlier is just a hint. Both halves report the step that stopped
 * them, and reading by path simply chains the two.
 */
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The read buffer: text grows from it rather than being read into directly,
// so the kernel copies into memory that is in the cache.
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

}  // namespace

FileResult<RegularFile::Opened> RegularFile::open(const std::string& path, Links links, std::size_t maxBytes)
{
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    // The checks below ask this descriptor and not the path, so they describe the very file that
    // is read later, even if the path is renamed meanwhile.
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd.isOpen()) {
        // With Links::Follow, ELOOP stays a plain system error.
        if (errno == ELOOP && links == Links::Refuse)
            return FileError::refused(FileError::Step::Open, FileError::Problem::Link);
        return FileError::fromErrno(FileError::Step::Open);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return FileError::fromErrno(FileError::Step::Look);
    if (S_ISDIR(info.st_mode))
        return FileError::refused(FileError::Step::Look, FileError::Problem::Folder);
    if (!S_ISREG(info.st_mode))
        return FileError::refused(FileError::Step::Look, FileError::Problem::NotRegular);
    // The sign is tested before the cast, which would turn -1 into the largest size_t. A file of
    // exactly maxBytes passes.
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes)
        return FileError::refused(FileError::Step::Look, FileError::Problem::TooLarge);
    return Opened{std::move(fd), static_cast<std::size_t>(info.st_size)};
}

FileResult<> RegularFile::readAll(int fd, std::size_t maxBytes, std::string& text, std::size_t expectedBytes)
{
    text.clear();
    if (expectedBytes != 0)
        text.reserve(std::min(expectedBytes, maxBytes));
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileError::fromErrno(FileError::Step::Read);
        if (got == 0)
            return {};
        // text never exceeds maxBytes, so the subtraction cannot wrap. With maxBytes 100 and 90
        // bytes held, a chunk of 10 is taken and one of 11 is refused before it is appended.
        if (static_cast<std::size_t>(got) > maxBytes - text.size())
            return FileError::refused(FileError::Step::Read, FileError::Problem::TooLarge);
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

FileResult<> RegularFile::read(const std::string& path, Links links, std::size_t maxBytes, std::string& text)
{
    FileResult<Opened> opened = open(path, links, maxBytes);
    if (!opened)
        return opened.error();
    return readAll(opened.value().fd.get(), maxBytes, text, opened.value().size);
}
