#pragma once
// Reading the store piece by piece, and replacing it without ever tearing it.
//
// Reading streams the file through a buffer of a fixed size (larger only for
// a line longer than that) into a Sink, so the whole text is never held in
// memory. Writing pulls the new text from a Source, piece by piece, and
// writes each piece to the temporary file as it comes.
//
// A replacement writes a temporary file ".<store name>.XXXXXX" in the store's
// folder, gives it the old store's permission bits (0600 for a first store),
// writes and flushes it, keeps a second name ".<store name>.XXXXXX.old" for
// the old store (a hard link), renames the temporary file over the store and
// flushes the folder. Until that last flush succeeds the old store can be put
// back, so any failure leaves the store as it was (or absent, if there was
// none) and removes every file the attempt made.
//
// Known limits: on a filesystem without hard links the old store cannot be
// kept, and a failing folder flush then leaves the new store in place while
// still reporting NotWritten. A crash in the middle may leave one of the dot
// files above beside the store; they are never read. A symbolic link at the
// store path is replaced by a regular file.

#include "boardlib/FileOps.h"
#include "boardlib/StoreLocation.h"
#include "boardlib/UniqueFd.h"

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

    protected:
        Sink() = default;
        Sink(const Sink&) = default;
        Sink& operator=(const Sink&) = default;
        ~Sink() = default;
    };

    enum class ReadOutcome {
        Read,        // the sink took the whole file
        Missing,     // no file at the path: the empty list (the sink took nothing)
        Unreadable,  // the file exists but cannot be opened or read
        Refused,     // the sink stopped the reading
    };
    enum class WriteOutcome { Written, NotWritten };

    // ops performs every filesystem step of a replacement; it must outlive
    // this object.
    explicit StoreFile(FileOps& ops) noexcept : m_ops(ops) {}

    // Feeds the file at path to sink. Throws std::bad_alloc (from its buffer
    // or from sink), having fed sink a part of the file or nothing.
    static ReadOutcome read(const std::string& path, Sink& sink);
    // Makes the text that source produces the store's whole content, or
    // leaves the store as it was.
    // Throws std::bad_alloc before touching the filesystem only.
    WriteOutcome replace(const StoreLocation& location, Source& source);
    // The same for a text already in memory.
    WriteOutcome replace(const StoreLocation& location, std::string_view text);

private:
    // Opens the store for reading: the descriptor, or none with outcome set
    // to Missing or Unreadable. Every check on what the path names lives here.
    static UniqueFd openForReading(const std::string& path, ReadOutcome& outcome);
    bool writeAll(int fd, Source& source);
    bool writeAll(int fd, std::string_view text);

    FileOps& m_ops;
};
