#pragma once
// Where the store lives, resolved once when the board opens:
//
//   1. $DBDVBX_STORE, when set and not empty: the store file itself;
//   2. else $XDG_DATA_HOME/quorvel/programs.tsv, when XDG_DATA_HOME is set,
//      not empty and absolute (a relative value is ignored, as the XDG base
//      directory rules ask);
//   3. else $HOME/.local/share/quorvel/programs.tsv, with the home folder of
//      the user's account when HOME is unset or empty.
//
// A relative path is made absolute against the working folder at resolution,
// so a later change of folder does not move the store. The path must name a
// file: one ending in "/", ".", or ".." is refused. The lock file is the
// store's path with ".lock" appended, in the same folder.

#include <optional>
#include <string>
#include <string_view>

class StoreLocation {
public:
    // From the environment as above; std::nullopt when no usable path results.
    // Throws std::bad_alloc.
    static std::optional<StoreLocation> fromEnvironment();
    // For an explicit store path; std::nullopt when it does not name a file.
    // Throws std::bad_alloc.
    static std::optional<StoreLocation> fromPath(std::string_view path);

    const std::string& storePath() const noexcept { return m_storePath; }
    // The folder holding the store, without a trailing "/" (except "/").
    const std::string& folder() const noexcept { return m_folder; }
    const std::string& fileName() const noexcept { return m_fileName; }
    const std::string& lockPath() const noexcept { return m_lockPath; }

    enum class FolderOutcome { Ready, Failed };
    // Creates the store's folder and any missing parents, each new one with
    // mode 0700; existing folders are left as they are. Fails when a path
    // component exists but is not a folder, or a folder cannot be made.
    FolderOutcome createFolder() const;

private:
    StoreLocation() = default;

    std::string m_storePath;
    std::string m_folder;
    std::string m_fileName;
    std::string m_lockPath;
};
