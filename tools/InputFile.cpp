#include "tools/InputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it was given, unless that is standard input.
class FdCloser {
public:
    explicit FdCloser(int fd) noexcept : m_fd(fd) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

}  // namespace

std::string InputFile::displayName(std::string_view operand)
{
    return operand == "-" ? std::string("<stdin>") : std::string(operand);
}

ExitStatus InputFile::read(std::string_view operand, const ToolContext& ctx, std::string& text)
{
    const std::string name = displayName(operand);
    auto fail = [&](std::string_view why) { return ctx.fail(ExitStatus::FileFailed, name + ": " + std::string(why)); };

    int fd = ctx.inputFd();
    std::optional<FdCloser> closer;
    if (operand != "-") {
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return fail(std::strerror(errno));
        closer.emplace(fd);
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return fail(std::strerror(errno));
        if (S_ISDIR(info.st_mode))
            return fail("is a folder");
        if (!S_ISREG(info.st_mode))
            return fail("not a regular file (use '-' to read a pipe or FIFO from standard input)");
        if (static_cast<std::size_t>(info.st_size) > kMaxInputSize)
            return fail("larger than 256 MiB; refused");
        // Reads of a regular file never block; clear the flag all the same.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        text.clear();
        text.reserve(static_cast<std::size_t>(info.st_size));
    }

    // Through a buffer that stays in the cache, not straight into text: the
    // kernel's copy into memory not yet in the cache is the slow part of a
    // read. A file that grows or shrinks while it is read is read to its end
    // all the same.
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(std::strerror(errno));
        if (got == 0)
            return ExitStatus::Ok;
        if (text.size() + static_cast<std::size_t>(got) > kMaxInputSize)
            return fail("larger than 256 MiB; refused");
        text.append(buffer, static_cast<std::size_t>(got));
    }
}
