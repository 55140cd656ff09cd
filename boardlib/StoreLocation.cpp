#include "boardlib/StoreLocation.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kRelativeStore = "quorvel/programs.tsv";

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::optional<std::string> accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_dir || found->pw_dir[0] == '\0')
        return std::nullopt;
    return std::string(found->pw_dir);
}

std::optional<std::string> workingFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<StoreLocation> StoreLocation::fromEnvironment()
{
    if (const std::string_view store = environment("DBDVBX_STORE"); !store.empty())
        return fromPath(store);
    if (const std::string_view data = environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return fromPath(std::string(data) + "/" + std::string(kRelativeStore));
    std::string home(environment("HOME"));
    if (home.empty()) {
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
        if (absolute.back() != '/')
            absolute += '/';
    }
    absolute += path;

    const std::size_t slash = absolute.rfind('/');
    const std::string_view name = std::string_view(absolute).substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;

    StoreLocation location;
    location.m_folder = slash == 0 ? std::string("/") : absolute.substr(0, slash);
    location.m_fileName = std::string(name);
    location.m_lockPath = absolute + ".lock";
    location.m_storePath = std::move(absolute);
    return location;
}

StoreLocation::FolderOutcome StoreLocation::createFolder() const
{
    if (isFolder(m_folder))
        return FolderOutcome::Ready;
    // Walk down from the root, making each missing component.
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = m_folder.find('/', pos + 1);
        const std::string prefix = m_folder.substr(0, pos);
        if (prefix.empty() || prefix.back() == '/')
            continue;  // a doubled "/"
        if (::mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(prefix)))
            return FolderOutcome::Failed;
    }
    return FolderOutcome::Ready;
}
