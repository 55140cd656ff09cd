/*
 * Tells whether a path or an open descriptor leads to the store, its lock or one of its backups.
 * Both entry points first resolve the store's path, then compare the target's device and inode
 * with the files in the store's folder that bear one of its names. classify falls back on
 * comparing resolved names, which also covers a target that does not exist yet.
 */
#include "tools/StoreTarget.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::string_view kLockSuffix = ".lock";

// realpath with a null buffer returns memory from malloc, so it has to go back through free, not
// delete.
struct FreeDeleter {
    void operator()(char* text) const noexcept { std::free(text); }
};

// The path with links and "." and ".." resolved; "" when it cannot be.
std::string resolved(const std::string& path)
{
    const std::unique_ptr<char, FreeDeleter> real(::realpath(path.c_str(), nullptr));
    return real ? std::string(real.get()) : std::string();
}

// "a.conf" gives ".", "/a.conf" gives "/" and "/x/a.conf" gives "/x", so the result can always be
// resolved or opened as a folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".~N~" with N one or more digits: a backup's suffix.
bool isBackupSuffix(std::string_view suffix)
{
    // Four characters is the shortest form, ".~1~". The check also keeps size() - 3 below from
    // wrapping on ".~" and turns down ".~~", which has no digit.
    if (suffix.size() < 4 || !suffix.starts_with(".~") || !suffix.ends_with('~'))
        return false;
    // Skips ".~" in front and "~" behind: ".~12~" has five characters, so two are taken from
    // position 2, "12".
    for (const char c : suffix.substr(2, suffix.size() - 3))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Which of the store's names full (a resolved path) is.
StoreTarget::Kind kindOfName(std::string_view full, std::string_view store)
{
    // Works on two full paths or on two bare names alike, as long as both arguments are of the
    // same sort; kindOfFile passes bare names.
    if (full == store)
        return StoreTarget::Kind::Store;
    if (!full.starts_with(store))
        return StoreTarget::Kind::None;
    const std::string_view suffix = full.substr(store.size());
    if (suffix == kLockSuffix)
        return StoreTarget::Kind::Lock;
    return isBackupSuffix(suffix) ? StoreTarget::Kind::Backup : StoreTarget::Kind::None;
}

// An inode number is unique only within its device, so both have to match.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct DirCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

// Which of the store's files (beside it in its folder) is the file target.
StoreTarget::Kind kindOfFile(const struct stat& target, const std::string& store)
{
    const std::string folder = folderOf(store);
    const std::string name = nameOf(store);
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir)
        return StoreTarget::Kind::None;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string_view entry = item->d_name;
        if (!entry.starts_with(name))
            continue;
        // The name is sorted out first, so that lstat runs only for entries that could be the
        // store's. entry points into readdir's buffer and must not be used after the next readdir
        // call.
        const StoreTarget::Kind kind = kindOfName(entry, name);
        // lstat: a link planted under a backup's name is no backup.
        struct stat info {};
        if (kind != StoreTarget::Kind::None && ::lstat((folder + "/" + std::string(entry)).c_str(), &info) == 0
            && sameFile(info, target))
            return kind;
    }
    return StoreTarget::Kind::None;
}

// folder (resolved) and name as one path.
std::string joined(const std::string& folder, const std::string& name)
{
    // The root folder already is a slash: "/" and "a" give "/a", not "//a".
    return (folder == "/" ? "" : folder) + "/" + name;
}

// The store's path resolved as far as it exists (as given when not even
// its folder does).
std::string resolvedStore(std::string_view storePath)
{
    const std::string given(storePath);
    if (std::string store = resolved(given); !store.empty())
        return store;
    const std::string folder = resolved(folderOf(given));
    return folder.empty() ? given : joined(folder, nameOf(given));
}

}  // namespace

StoreTarget::Kind StoreTarget::classifyOpen(int fd, std::string_view storePath)
{
    struct stat info {};
    // A pipe or a terminal is not a regular file and so never one of the store's.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Kind::None;
    return kindOfFile(info, resolvedStore(storePath));
}

StoreTarget::Kind StoreTarget::classify(std::string_view target, std::string_view storePath)
{
    const std::string path(target);
    const std::string store = resolvedStore(storePath);
    struct stat info {};
    // stat follows links, so a link to the store is compared as the store itself. When no file
    // matches, the name still has to be checked below.
    if (::stat(path.c_str(), &info) == 0) {
        if (const Kind kind = kindOfFile(info, store); kind != Kind::None)
            return kind;
    }
    // realpath fails for a file yet to be created; its folder is then resolved alone and the name
    // put back on.
    std::string full = resolved(path);
    if (full.empty()) {
        const std::string folder = resolved(folderOf(path));
        if (folder.empty())
            return Kind::None;
        full = joined(folder, nameOf(path));
    }
    return kindOfName(full, store);
}

std::string StoreTarget::describe(Kind kind, std::string_view storePath)
{
    const std::string store(storePath);
    switch (kind) {
    case Kind::Store:
        return "is the store " + store;
    case Kind::Backup:
        return "is a backup of the store " + store;
    case Kind::Lock:
        return "is the lock of the store " + store;
    case Kind::None:
        break;
    }
    return "is not the store's";
}
