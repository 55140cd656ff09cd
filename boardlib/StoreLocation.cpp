/*
 * Works out the absolute path of the store and prepares its folder. The environment or an explicit
 * path gives a first location, which is purely textual; settle then makes or checks the folder,
 * follows symbolic links to the real file and checks who may write there. resolveLinks replaces
 * all four stored paths together, so the trust and file type checks must come after it to judge
 * the place that will really be used.
 */
#include "boardlib/StoreLocation.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kRelativeStore = "quorvel/programs.tsv";

// Makes unset and empty look alike. The view points into the process environment, so it must be
// used or copied before that variable is changed.
std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::optional<std::string> accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 for no fixed limit; 16384 bytes are used then. The strings in entry
    // point into this buffer, so the home path is copied out before returning.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir
        || found->pw_dir[0] == '\0')
        return std::nullopt;
    if (found->pw_dir[0] != '/')
        return std::nullopt;  // a relative home would put the store under the working folder
    return std::string(found->pw_dir);
}

std::optional<std::string> workingFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means only that the buffer is too small, so it doubles (4096, 8192, ...); any
        // other error ends the search.
        if (errno != ERANGE)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> realFolder(const std::string& path)
{
    struct Freed {
        void operator()(char* p) const noexcept { std::free(p); }
    };
    // Given a null buffer, realpath allocates the result with malloc, hence the deleter that calls
    // free.
    const std::unique_ptr<char, Freed> real(::realpath(path.c_str(), nullptr));
    if (!real || !isFolder(real.get()))
        return std::nullopt;
    return std::string(real.get());
}

bool trustedOwner(uid_t owner)
{
    const uid_t self = ::geteuid();
    return owner == self || owner == 0 || self == 0;
}

// A link steers where root writes, so even root follows only its own.
bool trustedLinkOwner(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

bool trustedFolder(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Mode 0775 is refused and 0755 accepted. Mode 1777 passes too, since in a sticky folder other
    // users cannot rename or remove files they do not own.
    const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return trustedOwner(info.st_uid) && (!othersMayWrite || (info.st_mode & S_ISVTX) != 0);
}

bool validName(std::string_view name)
{
    return !name.empty() && name != "." && name != "..";
}

// The folder part of an absolute path, without its trailing "/" (except "/").
std::string folderOf(const std::string& path)
{
    // The path must contain a "/": "/a/b.tsv" gives "/a", and "/b.tsv" gives "/" rather than an
    // empty string.
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string joined(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::optional<std::string> readLink(const std::string& path)
{
    std::string target(256, '\0');
    while (true) {
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
        if (got < 0)
            return std::nullopt;
        // readlink cuts a long target short without an error and adds no NUL. A result that fills
        // the buffer may be cut, so 256 bytes read into 256 are read again with room for 512.
        if (static_cast<std::size_t>(got) < target.size()) {
            target.resize(static_cast<std::size_t>(got));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace

std::optional<StoreLocation> StoreLocation::fromEnvironment()
{
    // The first variable that qualifies decides: if its path names no file the result is
    // std::nullopt, not a try at the next source.
    if (const std::string_view store = environment("DBDVBX_STORE"); !store.empty())
        return fromPath(store);
    if (const std::string_view data = environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return fromPath(std::string(data) + "/" + std::string(kRelativeStore));
    std::string home(environment("HOME"));
    if (home.empty() || home.front() != '/') {
        std::optional<std::string> account = accountHome();
        if (!account)
            return std::nullopt;
        home = std::move(*account);
    }
    return fromPath(home + "/.local/share/" + std::string(kRelativeStore));
}

std::optional<StoreLocation> StoreLocation::fromPath(std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    std::string absolute;
    if (path.front() != '/') {
        std::optional<std::string> cwd = workingFolder();
        if (!cwd)
            return std::nullopt;
        absolute = std::move(*cwd);
        // The working folder may be "/" itself, which already ends in the separator.
        if (absolute.back() != '/')
            absolute += '/';
    }
    absolute += path;

    const std::size_t slash = absolute.rfind('/');
    // A path ending in "/" leaves an empty name here, which validName refuses. The "/" is sure to
    // be found, as the path is absolute by now.
    const std::string_view name = std::string_view(absolute).substr(slash + 1);
    if (!validName(name))
        return std::nullopt;

    StoreLocation location;
    location.setPath(folderOf(absolute), std::string(name));
    return location;
}

void StoreLocation::setPath(std::string folder, std::string fileName)
{
    // Built before folder and fileName are moved from, and the lock path from it, so the four
    // members always agree.
    m_storePath = joined(folder, fileName);
    m_lockPath = m_storePath + ".lock";
    m_folder = std::move(folder);
    m_fileName = std::move(fileName);
}

// Works on local copies of folder and name, one link per round, and stores them only on success;
// after any other outcome the location is unchanged.
StoreLocation::LinkOutcome StoreLocation::resolveLinks()
{
    std::optional<std::string> folder = realFolder(m_folder);
    if (!folder)
        return LinkOutcome::Failed;
    std::string name = m_fileName;
    constexpr int kMostLinks = 40;  // the kernel's own limit (ELOOP)
    for (int links = 0;; ++links) {
        // lstat looks at the link itself; stat would go straight to its target and skip the
        // ownership checks.
        const std::string path = joined(*folder, name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return LinkOutcome::Failed;
            break;  // no store yet: it will be made here
        }
        if (!S_ISLNK(info.st_mode))
            break;
        // Tested only when another link turns up, so 40 links may be followed and the 41st fails.
        if (links == kMostLinks)
            return LinkOutcome::Failed;
        // The link's folder decides where it points: it must be trusted, and
        // so must the link itself.
        if (!trustedFolder(*folder) || !trustedLinkOwner(info.st_uid))
            return LinkOutcome::Untrusted;
        std::optional<std::string> target = readLink(path);
        if (!target || target->empty())
            return LinkOutcome::Failed;
        // A relative target counts from the link's folder: "../s/p.tsv" in "/home/u/d" becomes
        // "/home/u/d/../s/p.tsv", whose folder realFolder then reduces to "/home/u/s".
        if (target->front() != '/')
            target = joined(*folder, *target);
        const std::size_t slash = target->rfind('/');
        name = target->substr(slash + 1);
        if (!validName(name))
            return LinkOutcome::Failed;
        folder = realFolder(slash == 0 ? std::string("/") : target->substr(0, slash));
        if (!folder)
            return LinkOutcome::Failed;
    }
    setPath(std::move(*folder), std::move(name));
    return LinkOutcome::Resolved;
}

StoreLocation::Trust StoreLocation::folderTrust() const
{
    return trustedFolder(m_folder) ? Trust::Trusted : Trust::Untrusted;
}

StoreLocation::FolderState StoreLocation::folderState() const
{
    struct stat info {};
    // ENOENT also covers a missing parent. Other errors, such as a denied search, must not pass
    // for a folder that is merely absent.
    if (::stat(m_folder.c_str(), &info) != 0)
        return errno == ENOENT ? FolderState::Missing : FolderState::Unusable;
    return S_ISDIR(info.st_mode) ? FolderState::Present : FolderState::Unusable;
}

bool StoreLocation::storeIsNotARegularFile() const
{
    struct stat info {};
    // False when stat fails, so a store that does not exist yet raises no objection.
    return ::stat(m_storePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

StoreLocation::FolderOutcome StoreLocation::createFolder() const
{
    if (isFolder(m_folder))
        return FolderOutcome::Ready;
    // Walk down from the root, making each missing component.
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting past the last "/" skips the root: "/home/u" gives "/home", then "/home/u",
        // where find returns npos, substr takes the whole path and the loop ends.
        pos = m_folder.find('/', pos + 1);
        const std::string prefix = m_folder.substr(0, pos);
        if (prefix.empty() || prefix.back() == '/')
            continue;  // a doubled "/"
        // EEXIST is fine if a folder is there, whether it was old or another process has just made
        // it.
        if (::mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(prefix)))
            return FolderOutcome::Failed;
    }
    return FolderOutcome::Ready;
}

StoreLocation::Settled StoreLocation::settle(Use use)
{
    if (use == Use::Writing) {
        if (createFolder() != FolderOutcome::Ready)
            return Settled::Unavailable;
    } else {
        switch (folderState()) {
        case FolderState::Present:
            break;
        case FolderState::Missing:
            // Returns before resolveLinks, which would fail because realpath needs an existing
            // folder.
            return Settled::Ready;
        case FolderState::Unusable:
            return Settled::Unavailable;
        }
    }
    // The order matters: resolveLinks may move m_folder elsewhere, and folderTrust must judge that
    // final folder.
    if (resolveLinks() != LinkOutcome::Resolved || folderTrust() != Trust::Trusted)
        return Settled::Unavailable;
    return storeIsNotARegularFile() ? Settled::NotARegularFile : Settled::Ready;
}
