#pragma once
// Reading the store whole, and replacing it without ever tearing it.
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

#include <string>
#include <string_view>

class StoreFile {
public:
    enum class ReadOutcome {
        Read,        // text holds the whole file
        Missing,     // no file at the path: the empty list
        Unreadable,  // the file exists but cannot be opened or read
    };
    struct ReadResult {
        ReadOutcome outcome = ReadOutcome::Missing;
        std::string text;
    };
    enum class WriteOutcome { Written, NotWritten };

    // ops performs every filesystem step of a replacement; it must outlive
    // this object.
    explicit StoreFile(FileOps& ops) noexcept : m_ops(ops) {}

    // Throws std::bad_alloc.
    static ReadResult read(const std::string& path);
    // Makes text the store's whole content, or leaves the store as it was.
    // Throws std::bad_alloc before touching the filesystem only.
    WriteOutcome replace(const StoreLocation& location, std::string_view text);

private:
    bool writeAll(int fd, std::string_view text);

    FileOps& m_ops;
};
