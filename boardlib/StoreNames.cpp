/*
 * Finds and deletes temporary and ".old" files that an interrupted save left beside the store.
 * isLeftover judges the name alone; removeLeftovers walks the store's folder, asks it about each
 * entry, and adds checks on file type and owner before unlinking.
 */
#include "boardlib/StoreNames.h"

#include "platform/sys/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kRandomPart = "XXXXXX";
constexpr std::string_view kOldSuffix = ".old";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isAlphanumeric(char c) noexcept
{
    return kAlphabet.find(c) != std::string_view::npos;
}

}  // namespace

bool StoreNames::isLeftover(std::string_view fileName, std::string_view storeName) noexcept
{
    // ".<name>." then six letters or digits, then nothing or ".old".
    if (fileName.size() < storeName.size() + 2 || fileName[0] != '.'
        || fileName.substr(1, storeName.size()) != storeName || fileName[storeName.size() + 1] != '.')
        return false;
    // For a store "programs.tsv", ".programs.tsv.aB3xY9" leaves "aB3xY9" here and passes; with
    // ".old" added it passes too, but ".programs.tsv.aB3" is too short.
    const std::string_view rest = fileName.substr(storeName.size() + 2);
    const bool temp = rest.size() == kRandomPart.size();
    const bool old
        = rest.size() == kRandomPart.size() + kOldSuffix.size() && rest.substr(kRandomPart.size()) == kOldSuffix;
    if (!temp && !old)
        return false;
    for (std::size_t i = 0; i < kRandomPart.size(); ++i) {
        if (!isAlphanumeric(rest[i]))
            return false;
    }
    return true;
}

void StoreNames::removeLeftovers(const StoreLocation& location) noexcept
{
    UniqueFd folderFd(::open(location.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen())
        return;
    // On failure the descriptor still belongs to folderFd, which closes it; on success it must be
    // released, or it would be closed twice.
    DIR* folder = ::fdopendir(folderFd.get());
    if (!folder)
        return;
    folderFd.release();  // closedir closes it
    while (const dirent* entry = ::readdir(folder)) {
        if (!isLeftover(entry->d_name, location.fileName()))
            continue;
        struct stat info {};
        // Looked up relative to the open folder and without following links, so a link with a
        // matching name is left alone. Failures to unlink are ignored: the cleanup reports
        // nothing.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && (info.st_uid == ::geteuid() || info.st_uid == 0))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}
