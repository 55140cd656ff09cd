#pragma once
// Replacing a whole file so that it is never half written: the old content
// or the new one, whatever fails and wherever the process is killed.
//
//   begin    looks at the target (it must be a regular file or not exist)
//            and creates a temporary file ".<name>.XXXXXX" beside it
//            (XXXXXX chosen by mkstemp), gives it the old file's permission
//            bits masked to 0777 (never set-id) or, for a new file, those of
//            Options::newMode, and with Owner::Keep, run as root on someone
//            else's file, the old file's owner and group (a user keeps a
//            group of theirs where allowed, and owns the new file otherwise)
//   write    appends a piece of the new text (any number of times); every
//            4 MiB the disk is asked to start writing what is there
//   commit   flushes the temporary file to disk and closes it, runs the
//            caller's Hook (the old file still in place), swaps the two
//            files in one step (renameat2 RENAME_EXCHANGE) and flushes the
//            folder; then the old file's name goes
//
// Where the filesystem cannot swap, the old file keeps a second name while
// the new one is renamed over it: the hook's, or a ".<name>.XXXXXX.old" with
// six random characters (nobody can plant it in advance). Until the folder's
// flush succeeds the old file can be put back, so any failure leaves the
// target as it was (or absent, if it was) and removes every file the attempt
// made; an AtomicReplace destroyed without a successful commit removes its
// temporary file. Every filesystem step goes through the FileOps given.
//
// After the first failure every call returns that error again and does
// nothing. The layer prints nothing and throws only std::bad_alloc, from
// the constructor (every name is built there, before a file exists).
//
// Known limits: on a filesystem without hard links and without exchange a
// failing folder flush leaves the new file in place while reporting the
// failure. A process killed in the middle may leave the temporary or ".old"
// file; the caller's folder cleanup removes such leftovers (the store's Open
// Board does).

#include "platform/sys/FileOps.h"
#include "platform/sys/FileResult.h"
#include "platform/sys/UniqueFd.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

class AtomicReplace {
public:
    // What a symbolic link at the target means. Refuse: lstat, a link is
    // Problem::Link. Follow: stat, the link's target must be a regular file
    // (or missing) and gives the mode and owner, and the new file replaces
    // the link itself (resolve the path first to write through a link).
    enum class Links { Refuse, Follow };
    // The permission bits of a file that did not exist: Private 0600,
    // Umask 0666 less the process's umask.
    enum class NewMode { Private, Umask };
    // Keep: the old file's owner and group as above. Ours: the new file
    // belongs to this process's user and group.
    enum class Owner { Keep, Ours };
    struct Options {
        Links links = Links::Refuse;
        NewMode newMode = NewMode::Private;
        Owner owner = Owner::Keep;
    };

    // Runs in commit once the new file is complete, flushed and closed,
    // before the swap, and only when the target existed at begin. It may
    // give the old file a second name that outlives the replacement (the
    // store hard-links its numbered backup here) and returns that path, or ""
    // for none. The replacement removes that name again if it fails after
    // the hook (and, without exchange, renames it back to put the old file
    // back). An error stops the replacement: the temporary file goes and
    // commit returns the error as the hook gave it. It should not throw.
    using Hook = std::function<FileResult<std::string>(FileOps& ops, const std::string& target)>;

    // Builds the names only; nothing is touched before begin. ops must
    // outlive this object. Throws std::bad_alloc.
    AtomicReplace(FileOps& ops, std::string target, Options options);
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;
    // Without a successful commit: closes and removes the temporary file.
    ~AtomicReplace();

    // Once, first. Errors: Step::Look (NotAFileName, Folder, Link,
    // NotRegular, System), Step::CreateTemp, Step::SetOwner, Step::SetMode.
    FileResult<> begin();
    // Appends piece to the temporary file. Errors: Step::Write.
    FileResult<> write(std::string_view piece);
    // Makes the text written so far the target's content. Once, after
    // begin and every write. Errors: Step::Sync, Step::Close, the hook's,
    // Step::SecondName, Step::Swap, Step::SyncFolder.
    FileResult<> commit(const Hook& hook = {});
    // Gives up: the temporary file goes (as the destructor would), the target
    // stays as it was, and later calls return error.
    void abandon(FileError error) noexcept;

    // The whole of text as the target's content: begin, write, commit.
    static FileResult<> replace(
        FileOps& ops, std::string target, std::string_view text, Options options, const Hook& hook = {});

    const std::string& target() const noexcept { return m_target; }
    // The folder holding the target, without a trailing "/" (except "/").
    const std::string& folder() const noexcept { return m_folder; }
    // Whether the target existed at begin.
    bool targetExisted() const noexcept { return m_existed; }

private:
    // How the old file is put back when the folder's flush fails.
    enum class Undo { RemoveNew, Exchange, RenameKept, RenameSecond, None };

    FileResult<> look();
    FileResult<> keepOwner(int fd);
    FileResult<> writeAll(std::string_view text);
    // Sync and close.
    FileResult<> finishTemp();
    // Exchange, or a second name and rename; sets m_undo.
    FileResult<> swapIn();
    FileResult<> renameOver();
    FileResult<> linkSecond();
    // Puts the old file back after a failed folder flush.
    void undo() noexcept;
    // Removes what the attempt made, as far as it got; records error.
    FileResult<> fail(FileError error) noexcept;

    FileOps& m_ops;
    Options m_options;
    std::string m_target;
    std::string m_folder;
    std::string m_temp;    // the temporary file's name, once it exists
    std::string m_second;  // the old file's second name, without exchange
    std::string m_kept;    // the hook's name for the old file
    UniqueFd m_fd;
    bool m_tempExists = false;
    bool m_secondExists = false;
    bool m_existed = false;
    bool m_begun = false;
    bool m_committed = false;
    struct stat m_old {};  // the old file, when it existed
    mode_t m_mode = 0;
    off_t m_written = 0;  // bytes written
    off_t m_started = 0;  // bytes the disk was asked to start writing
    Undo m_undo = Undo::RemoveNew;
    FileResult<> m_state;  // the first failure, once there is one
};
