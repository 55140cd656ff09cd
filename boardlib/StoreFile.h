#pragma once
// Reading the store piece by piece, and replacing it without ever tearing it.
//
// Reading streams the file through a buffer of a fixed size (larger only for
// a line longer than that) into a Sink, so the whole text is never held in
// memory. Writing pulls the new text from a Source, piece by piece, and
// writes each piece to the temporary file as it comes.
//
// Only a regular file is read: the store is opened without following a link
// and without waiting (a FIFO does not hang the reading), and anything but a
// regular file is Unreadable before a byte is read. A store above
// kMaxStoreBytes is TooLarge (that holds 10 million entries of about 200
// bytes, names included); a store of 0 bytes is Empty, since a save always
// writes the header row.
//
// A replacement is an AtomicReplace of the store (see platform/sys): a
// temporary file ".<store name>.XXXXXX" in the store's folder (see
// StoreNames) with the old store's permission bits masked to 0777 (never
// set-id; 0600 for a first store) and, run as root on someone else's store,
// the old store's owner and group; written, flushed, then swapped with the
// store in one step and the folder flushed. A symbolic link at the store
// path is refused: the path was resolved at Open Board. Before the swap the
// old store is hard-linked to the next numbered backup (see StoreBackups),
// which also serves as its second name where the filesystem cannot swap.
// Any failure leaves the store as it was (or absent, if there was none) and
// removes every file the attempt made. After a save the oldest backups
// beyond the limit go.
//
// Where the filesystem has no hard links the backup is a copy, made through
// a temporary file and renamed to its number. A backup that cannot be made
// (no numbers left above a planted "~2147483647~", a failed copy) is a
// Note, never silence.
//
// Known limits: without hard links and without exchange a failing folder
// flush leaves the new store in place while still reporting NotWritten (see
// AtomicReplace). A process killed in
// the middle may leave a temporary or ".old" file; they are never read, and
// Open Board removes them.

#include "boardlib/StoreLocation.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/FileResult.h"
#include "platform/sys/UniqueFd.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

class StoreFile {
public:
    // The text of a new store, made while it is written.
    class Source {
    public:
        // The next piece of the text, never empty until the text is complete;
        // then the empty view. A piece stays valid until the next call.
        virtual std::string_view next() noexcept = 0;
        // Whether the text stopped short (next() gave the empty view before
        // the text was complete, say for want of memory): nothing is saved then.
        virtual bool failed() const noexcept { return false; }

    protected:
        Source() = default;
        Source(const Source&) = default;
        Source& operator=(const Source&) = default;
        ~Source() = default;
    };

    // Takes the text of the store as it is read, in order. Every piece is
    // whole lines, each ending in "\n", except the last piece of a text that
    // does not end in "\n": that one holds the unterminated rest (and no
    // "\n" at all). Pieces are never empty. take returns false to stop the
    // reading; it may throw std::bad_alloc.
    class Sink {
    public:
        virtual bool take(std::string_view piece) = 0;
        // A hint, before the first piece: about how many bytes will come.
        virtual void expect(std::size_t bytes) { (void)bytes; }

    protected:
        Sink() = default;
        Sink(const Sink&) = default;
        Sink& operator=(const Sink&) = default;
        ~Sink() = default;
    };

    enum class ReadOutcome {
        Read,        // the sink took the whole file
        Missing,     // no file at the path: the empty list (the sink took nothing)
        Unreadable,  // the file exists but cannot be opened or read, or is
                     // not a regular file
        Refused,     // the sink stopped the reading
        TooLarge,    // the file is larger than kMaxStoreBytes
        Empty,       // the file has 0 bytes: a truncated store (the sink took nothing)
    };
    static constexpr std::size_t kMaxStoreBytes = std::size_t{2} << 30;  // 2 GiB
    enum class WriteOutcome { Written, NotWritten };
    // Whether a replacement must keep the old store as a backup.
    // AsConfigured: as backupLimit says, and a backup that cannot be made
    // leaves a Note::NoBackup. Required (a restore, a list replaced whole):
    // even with backups off (as a limit of 1 then: the one backup left is
    // the store replaced), and no backup means no replacement.
    enum class Backup { AsConfigured, Required };
    // What the last replace has to say beyond its outcome, with reason().
    enum class Note {
        None,
        NoBackup,        // Written, but the old store is in no backup
        NoSpace,         // NotWritten: ENOSPC or EDQUOT
        BackupRequired,  // NotWritten: Backup::Required and no backup could be made
    };

    // ops performs every filesystem step of a replacement; it must outlive
    // this object. backupLimit: how many numbered backups a replacement
    // keeps (0: it makes none).
    explicit StoreFile(FileOps& ops, int backupLimit = 0) noexcept : m_ops(ops), m_backupLimit(backupLimit) {}

    // Feeds the file at path to sink. Throws std::bad_alloc (from its buffer
    // or from sink), having fed sink a part of the file or nothing.
    static ReadOutcome read(const std::string& path, Sink& sink);
    // The entry lines of the store at path (its lines but the header row),
    // counted without parsing them: 0 when there is no file or it is empty,
    // -1 when it cannot be read. Throws std::bad_alloc.
    static int countEntryLines(const std::string& path);
    // Makes the text that source produces the store's whole content, or
    // leaves the store as it was.
    // Throws std::bad_alloc before touching the filesystem only.
    WriteOutcome replace(const StoreLocation& location, Source& source, Backup backup = Backup::AsConfigured);
    // The same for a text already in memory.
    WriteOutcome replace(const StoreLocation& location, std::string_view text, Backup backup = Backup::AsConfigured);

    Note note() const noexcept { return m_note; }
    // Why, for a note other than None: "backup numbers have run out: ...".
    const std::string& reason() const noexcept { return m_reason; }

private:
    // Opens the store for reading: the descriptor and its size, or none with
    // outcome set to Missing, Unreadable or TooLarge. Every check on what the
    // path names lives here (see RegularFile).
    static UniqueFd openForReading(const std::string& path, ReadOutcome& outcome, std::size_t& size);
    // Feeds sink the bytes of fd to its end; total gets how many were read.
    static ReadOutcome feed(int fd, Sink& sink, std::size_t& total);

    // The backup hook's work: a hard link, else a copy where the filesystem
    // has no hard links. Sets the note when none is made.
    FileResult<std::string> keepBackup(const StoreLocation& location, const std::string& path, Backup backup);
    // Records why a replacement failed; NotWritten.
    WriteOutcome failed(const FileError& error);

    FileOps& m_ops;
    int m_backupLimit;
    Note m_note = Note::None;
    std::string m_reason;
};
