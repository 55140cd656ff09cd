#include "tools/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file: closed and removed unless committed.
class TempFile {
public:
    explicit TempFile(std::string pattern) : m_path(std::move(pattern))
    {
        m_fd = ::mkstemp(m_path.data());
        m_created = m_fd >= 0;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_committed)
            ::unlink(m_path.c_str());
    }

    int fd() const noexcept { return m_fd; }
    const std::string& path() const noexcept { return m_path; }
    bool closeFile() noexcept
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void committed() noexcept { m_committed = true; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_created = false;
    bool m_committed = false;
};

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

mode_t currentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

ExitStatus AtomicFile::write(std::string_view path, std::string_view text, const ToolContext& ctx)
{
    const std::string target(path);
    auto fail
        = [&](std::string_view why) { return ctx.fail(ExitStatus::FileFailed, target + ": " + std::string(why)); };
    auto failErrno = [&](std::string_view doing) { return fail(std::string(doing) + ": " + std::strerror(errno)); };

    if (target.empty() || target.ends_with('/'))
        return fail("not a file name");
    mode_t mode = 0666 & ~currentUmask();
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return fail("not a regular file; refused (use '-o -' for standard output)");
        mode = info.st_mode & 0777;
    } else if (errno != ENOENT) {
        return failErrno("cannot look at it");
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    TempFile temp(folder + "/." + base + ".XXXXXX");
    if (temp.fd() < 0)
        return failErrno("cannot create a temporary file beside it");
    if (!writeAll(temp.fd(), text))
        return failErrno("cannot write");
    if (::fchmod(temp.fd(), mode) != 0)
        return failErrno("cannot set its mode");
    if (::fsync(temp.fd()) != 0)
        return failErrno("cannot flush it to disk");
    if (!temp.closeFile())
        return failErrno("cannot write");
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        return failErrno("cannot rename the temporary file over it");
    temp.committed();
    // The rename is done and cannot be taken back; flushing the folder makes
    // it last through a power cut, where the filesystem allows it.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ExitStatus::Ok;
}
