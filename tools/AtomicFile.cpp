#include "tools/AtomicFile.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much appended text the disk is asked to start on at a time: large
// enough that the requests cost nothing, small enough that the disk starts
// early.
constexpr off_t kWritebackStep = off_t{4} * 1024 * 1024;

mode_t currentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string_view path, const ToolContext& ctx) : m_ctx(ctx), m_target(path)
{
    if (m_target.empty() || m_target.ends_with('/')) {
        fail("not a file name");
        return;
    }
    m_mode = 0666 & ~currentUmask();
    struct stat info {};
    if (::stat(m_target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            fail("not a regular file; refused (use '-o -' for standard output)");
            return;
        }
        m_mode = info.st_mode & 0777;
    } else if (errno != ENOENT) {
        failErrno("cannot look at it");
        return;
    }

    const std::size_t slash = m_target.rfind('/');
    m_folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_target.substr(0, slash);
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    std::string temp = m_folder + "/." + base + ".XXXXXX";
    m_fd = ::mkstemp(temp.data());
    if (m_fd < 0) {
        failErrno("cannot create a temporary file beside it");
        return;
    }
    m_temp = std::move(temp);
    m_flusher.emplace(m_fd);
}

AtomicFile::~AtomicFile()
{
    m_flusher.reset();  // before the descriptor it flushes is closed
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

ExitStatus AtomicFile::fail(std::string_view why)
{
    if (m_failed)
        return ExitStatus::FileFailed;
    m_failed = true;
    return m_ctx.fail(ExitStatus::FileFailed, m_target + ": " + std::string(why));
}

ExitStatus AtomicFile::failErrno(std::string_view doing)
{
    return fail(std::string(doing) + ": " + std::strerror(errno));
}

bool AtomicFile::append(std::string_view piece)
{
    if (m_failed)
        return false;
    assert(!m_committed && "AtomicFile: append after commit");
    if (!writeAll(piece)) {
        failErrno("cannot write");
        return false;
    }
    m_written += static_cast<off_t>(piece.size());
    if (m_written - m_started >= kWritebackStep) {
        // A request, not a flush: it returns at once, and where the
        // filesystem cannot take it the flush at commit does it all.
        ::sync_file_range(m_fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
        m_started = m_written;
    }
    m_flusher->written(m_written);
    return true;
}

bool AtomicFile::writeAll(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = ::write(m_fd, text.data(), text.size());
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

ExitStatus AtomicFile::commit()
{
    if (m_failed)
        return ExitStatus::FileFailed;
    assert(!m_committed && "AtomicFile: committed twice");
    if (::fchmod(m_fd, m_mode) != 0)
        return failErrno("cannot set its mode");
    if (const int error = m_flusher->stop(); error != 0) {
        errno = error;
        return failErrno("cannot flush it to disk");
    }
    if (::fsync(m_fd) != 0)
        return failErrno("cannot flush it to disk");
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return failErrno("cannot write");
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return failErrno("cannot rename the temporary file over it");
    m_temp.clear();
    m_committed = true;
    // The rename is done and cannot be taken back; flushing the folder makes
    // it last through a power cut, where the filesystem allows it.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ExitStatus::Ok;
}

ExitStatus AtomicFile::write(std::string_view path, std::string_view text, const ToolContext& ctx)
{
    AtomicFile file(path, ctx);
    file.append(text);
    return file.commit();
}
