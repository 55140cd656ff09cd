#include "tools/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t currentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        if (put == 0) {
            errno = EIO;  // no progress and no error: give up rather than spin
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The temporary file while it exists: closed and removed unless renamed.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }

    bool create(std::string pattern)
    {
        m_fd = ::mkstemp(pattern.data());
        if (m_fd >= 0)
            m_path = std::move(pattern);
        return m_fd >= 0;
    }
    int fd() const noexcept { return m_fd; }
    const std::string& path() const noexcept { return m_path; }
    bool close() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void renamed() noexcept { m_path.clear(); }

private:
    int m_fd = -1;
    std::string m_path;
};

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
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return fail("not a regular file; refused (use '-o -' for standard output)");
    if (!exists && errno != ENOENT)
        return failErrno("cannot look at it");
    if (exists)
        mode = info.st_mode & 0777;

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    TempFile temp;
    if (!temp.create(folder + "/." + base + ".XXXXXX"))
        return failErrno("cannot create a temporary file beside it");
    if (!writeAll(temp.fd(), text))
        return failErrno("cannot write");
    // Only root may give a file away; anyone else's new file is theirs.
    if (exists && ::geteuid() == 0 && ::fchown(temp.fd(), info.st_uid, info.st_gid) != 0)
        return failErrno("cannot keep its owner");
    if (::fchmod(temp.fd(), mode) != 0)
        return failErrno("cannot set its mode");
    if (::fsync(temp.fd()) != 0)
        return failErrno("cannot flush it to disk");
    if (!temp.close())
        return failErrno("cannot write");
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        return failErrno("cannot rename the temporary file over it");
    temp.renamed();
    // The rename is done and cannot be taken back; flushing the folder makes
    // it last through a power cut, where the filesystem allows it.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ExitStatus::Ok;
}
