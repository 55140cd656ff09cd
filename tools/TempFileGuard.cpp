#include "tools/TempFileGuard.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: the temporary file's path and the old file's
// second name (made where the filesystem cannot exchange two files), and
// whether each is set. Written only with the signals blocked.
char g_tempPath[PATH_MAX];
char g_secondPath[PATH_MAX];
volatile std::sig_atomic_t g_tempArmed = 0;
volatile std::sig_atomic_t g_secondArmed = 0;

// Copies path into buffer and arms it, when it fits.
void record(const std::string& path, char (&buffer)[PATH_MAX], volatile std::sig_atomic_t& armed) noexcept
{
    if (path.size() < sizeof buffer) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        armed = 1;
    }
}

extern "C" void removeTempAndStop(int signal)
{
    // The target holds a whole file, old or new, whenever either name
    // exists: neither is the only name of anything the user keeps.
    if (g_tempArmed != 0)
        (void)::unlink(g_tempPath);
    if (g_secondArmed != 0)
        (void)::unlink(g_secondPath);
    // The default action, as if there had been no handler: the signal is
    // blocked while this runs, so it lands once the handler returns.
    (void)std::signal(signal, SIG_DFL);
    (void)::raise(signal);
}

sigset_t guardedSignals()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : kSignals)
        ::sigaddset(&set, signal);
    return set;
}

// The signals blocked for as long as it lives.
class BlockedSignals {
public:
    BlockedSignals() noexcept
    {
        const sigset_t set = guardedSignals();
        ::sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;
    ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old{};
};

bool isRandomPart(std::string_view part)
{
    if (part.size() != 6)
        return false;
    for (const char c : part)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// "XXXXXX" (a temporary file) or "XXXXXX.old" (an old file's second name).
bool isLeftover(std::string_view rest)
{
    if (rest.ends_with(".old"))
        rest.remove_suffix(4);
    return isRandomPart(rest);
}

bool before(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct DirCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

}  // namespace

TempFileGuard::TempFileGuard(FileOps& inner) : m_inner(inner)
{
    struct sigaction action {};
    action.sa_handler = removeTempAndStop;
    action.sa_mask = guardedSignals();
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &m_old[i]);
        if (m_old[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

TempFileGuard::~TempFileGuard()
{
    {
        const BlockedSignals blocked;
        g_tempArmed = 0;
        g_secondArmed = 0;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_old[i], nullptr);
}

int TempFileGuard::createTemp(std::string& templ)
{
    const BlockedSignals blocked;
    const int fd = m_inner.createTemp(templ);
    if (fd >= 0)
        record(templ, g_tempPath, g_tempArmed);
    return fd;
}

int TempFileGuard::link(const std::string& from, const std::string& to)
{
    const BlockedSignals blocked;
    const int done = m_inner.link(from, to);
    if (done == 0)
        record(to, g_secondPath, g_secondArmed);
    return done;
}

int TempFileGuard::sweepStale(const std::string& target, const struct timespec& startedAt)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string prefix = "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string_view name = item->d_name;
        if (!name.starts_with(prefix) || !isLeftover(name.substr(prefix.size())))
            continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && before(info.st_mtim, startedAt) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}
