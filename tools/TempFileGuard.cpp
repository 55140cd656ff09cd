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

// What the handler reads: the temporary file's path, and whether it is set.
// Written only with the signals blocked.
char g_tempPath[PATH_MAX];
volatile std::sig_atomic_t g_armed = 0;

extern "C" void removeTempAndStop(int signal)
{
    if (g_armed != 0)
        (void)::unlink(g_tempPath);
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
        g_armed = 0;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_old[i], nullptr);
}

int TempFileGuard::createTemp(std::string& templ)
{
    const BlockedSignals blocked;
    const int fd = m_inner.createTemp(templ);
    if (fd >= 0 && templ.size() < sizeof g_tempPath) {
        std::memcpy(g_tempPath, templ.c_str(), templ.size() + 1);
        g_armed = 1;
    }
    return fd;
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
        if (!name.starts_with(prefix) || !isRandomPart(name.substr(prefix.size())))
            continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && before(info.st_mtim, startedAt) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}
