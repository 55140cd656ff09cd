/*
 * Finds the numbered backups beside a store by reading its folder afresh on each query; no list is
 * cached. scan() does the reading, and the other queries filter or measure its sorted result,
 * taking the oldest from the front and the highest number from the back. A caller replacing the
 * store asks for nextPath() and dueForRemoval() before the new backup exists, because both reckon
 * from the names present at that moment.
 */
#include "boardlib/StoreBackups.h"

#include "platform/base/DecimalText.h"
#include "platform/sys/UniqueFd.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kOpen = ".~";
constexpr std::string_view kClose = "~";

// N when fileName is "<storeName>.~N~" with N a plain decimal from 1 up (no
// sign, no leading zero, no blank).
std::optional<int> backupNumber(std::string_view fileName, std::string_view storeName)
{
    // The extra 1 demands at least one digit, so digits.front() below has a character to read: for
    // store "a", "a.~~" is too short, while "a.~7~" gives 7.
    if (fileName.size() < storeName.size() + kOpen.size() + kClose.size() + 1
        || fileName.substr(0, storeName.size()) != storeName || fileName.substr(storeName.size(), kOpen.size()) != kOpen
        || !fileName.ends_with(kClose))
        return std::nullopt;
    const std::string_view digits = fileName.substr(
        storeName.size() + kOpen.size(), fileName.size() - storeName.size() - kOpen.size() - kClose.size());
    if (digits.front() < '1' || digits.front() > '9'
        || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::optional<long long> number = parseDecimal(digits, 1, INT_MAX);
    if (!number)
        return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace

int StoreBackups::limitFromEnvironment() noexcept
{
    const char* value = std::getenv("DBDVBX_BACKUPS");
    if (!value)
        return kDefaultLimit;
    const std::optional<long long> limit = parseDecimal(value, 0, kMostLimit);
    return limit ? static_cast<int>(*limit) : kDefaultLimit;
}

std::vector<int> StoreBackups::numbers() const
{
    std::vector<int> found;
    for (const Foreign& name : scan(Kinds::Ours))
        found.push_back(name.number);
    return found;
}

std::vector<StoreBackups::Foreign> StoreBackups::foreign() const
{
    return scan(Kinds::Foreign);
}

std::vector<StoreBackups::Foreign> StoreBackups::scan(Kinds kinds) const
{
    std::vector<Foreign> found;
    UniqueFd folderFd(::open(m_location.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen())
        return found;
    DIR* folder = ::fdopendir(folderFd.get());
    if (!folder)
        return found;
    folderFd.release();  // closedir closes it
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); }
    } closer{folder};
    while (const dirent* entry = ::readdir(folder)) {
        const std::optional<int> number = backupNumber(entry->d_name, m_location.fileName());
        if (!number)
            continue;
        struct stat info {};
        // Looks at a link itself, not its target, so a link to a regular file is not ours. A name
        // that cannot be examined is not ours either and gets owner -1.
        const bool looked = ::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
        const bool ours = looked && S_ISREG(info.st_mode) && (info.st_uid == ::geteuid() || info.st_uid == 0);
        if (kinds == Kinds::Any || (kinds == Kinds::Ours) == ours)
            found.push_back({*number, looked ? info.st_uid : static_cast<uid_t>(-1)});
    }
    // readdir gives no useful order; callers rely on the lowest number being first and the highest
    // last.
    std::sort(found.begin(), found.end(), [](const Foreign& a, const Foreign& b) { return a.number < b.number; });
    return found;
}

std::string StoreBackups::pathOf(int number) const
{
    return m_location.storePath() + std::string(kOpen) + std::to_string(number) + std::string(kClose);
}

std::string StoreBackups::nextPath() const
{
    // Above every name of the pattern, whatever it is: the new link must not
    // find its name taken.
    const std::vector<Foreign> present = scan(Kinds::Any);
    // Also keeps the + 1 below from overflowing int.
    if (!present.empty() && present.back().number == kHighestNumber)
        return std::string();
    return pathOf(present.empty() ? 1 : present.back().number + 1);
}

std::vector<std::string> StoreBackups::dueForRemoval() const
{
    std::vector<std::string> paths;
    if (m_limit <= 0)
        return paths;
    const std::vector<int> present = numbers();
    // The check above keeps m_limit - 1 from wrapping. With limit 10 and 12 backups present, keep
    // is 9 and the three lowest are listed; nine and the new one make 10.
    const std::size_t keep = static_cast<std::size_t>(m_limit - 1);  // and the new one
    for (std::size_t i = 0; i + keep < present.size(); ++i)
        paths.push_back(pathOf(present[i]));
    return paths;
}

bool StoreBackups::removeOldest(FileOps& ops, int keep, int& removed) const
{
    removed = 0;
    const std::vector<int> present = numbers();
    // A negative keep acts as 0, which removes them all.
    const auto kept = static_cast<std::size_t>(std::max(keep, 0));
    // Adding kept to i, rather than subtracting it from the size, avoids wrapping when fewer than
    // kept are present.
    for (std::size_t i = 0; i + kept < present.size(); ++i) {
        if (ops.remove(pathOf(present[i])) != 0)
            return false;
        ++removed;
    }
    return true;
}
