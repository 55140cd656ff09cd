#pragma once
// Where the store lives, resolved once when the board opens:
//
//   1. $DBDVBX_STORE, when set and not empty: the store file itself;
//   2. else $XDG_DATA_HOME/quorvel/programs.tsv, when XDG_DATA_HOME is set,
//      not empty and absolute (a relative value is ignored, as the XDG base
//      directory rules ask);
//   3. else $HOME/.local/share/quorvel/programs.tsv, with the home folder of
//      the user's account when HOME is unset, empty or relative.
//
// A relative path is made absolute against the working folder at resolution,
// so a later change of folder does not move the store. The path must name a
// file: one ending in "/", ".", or ".." is refused. The lock file is the
// store's path with ".lock" appended, in the same folder.
//
// Board::open then calls, in this order: createFolder, resolveLinks (after
// which every path names the real store and its real folder) and
// folderTrust.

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

    // What Board::open does with a location, in one step. Writing:
    // createFolder, resolveLinks, folderTrust. Reading makes nothing: a
    // missing folder is Ready as it is (no store, nothing to resolve).
    // Either way, then, a store path naming anything but a regular file is
    // NotARegularFile, found before the lock file is made beside it (nobody
    // should create /dev/null.lock). Throws std::bad_alloc.
    enum class Use { Writing, Reading };
    enum class Settled { Ready, Unavailable, NotARegularFile };
    Settled settle(Use use);

    enum class FolderState { Present, Missing, Unusable };
    // Whether the store's folder exists (Missing: a component of its path
    // does not exist; Unusable: one is not a folder, or cannot be looked at).
    FolderState folderState() const;
    // Whether something other than a regular file (a FIFO, a device, a
    // folder, a socket) is at the store path; a link counts as what it names.
    bool storeIsNotARegularFile() const;

    enum class FolderOutcome { Ready, Failed };
    // Creates the store's folder and any missing parents, each new one with
    // mode 0700; existing folders are left as they are. Fails when a path
    // component exists but is not a folder, or a folder cannot be made.
    FolderOutcome createFolder() const;

    enum class LinkOutcome {
        Resolved,   // the paths now name the real store (which may not exist yet)
        Failed,     // a folder cannot be resolved, a link is broken off or loops
        Untrusted,  // a link or a folder on the way fails folderTrust's rules
    };
    // Follows the store path's symbolic links (at most 40), so that a save
    // writes through to the target, as editors do, and two paths to one store
    // take one lock. The folder is made canonical (realpath) first. A link is
    // followed only when it belongs to this user or to root, and only out of
    // and into trusted folders. A dangling link names the store to create.
    // Throws std::bad_alloc.
    LinkOutcome resolveLinks();

    enum class Trust { Trusted, Untrusted };
    // Like ssh with ~/.ssh: the store's folder must belong to this user or to
    // root (run as root: to anyone, so that root can save a user's store),
    // and must not be writable by its group or others unless it is sticky.
    Trust folderTrust() const;

private:
    StoreLocation() = default;
    void setPath(std::string folder, std::string fileName);

    std::string m_storePath;
    std::string m_folder;
    std::string m_fileName;
    std::string m_lockPath;
};
