#pragma once
// Writing a whole output file so that it is never half written: the tools'
// words over platform/sys's AtomicReplace, which does the work as the board
// library saves its store. A temporary file ".NAME.XXXXXX" beside the
// target gets the whole text, is flushed to disk and then exchanged with (or
// renamed over) the target, and the folder is flushed. On any failure the
// old file (if any) stays as it was and the temporary file is removed; a
// process killed part-way leaves the old file or the new one whole. SIGINT,
// SIGTERM and SIGHUP remove the temporary file before the process ends
// (TempFileGuard); one killed otherwise (SIGKILL) leaves at most its
// temporary file, which the next write to the same target removes (the
// user's own ".NAME.XXXXXX" files from before this process started).
//
// The target must be a regular file or not exist yet: writing over a device
// or a FIFO by renaming would replace it, so that is refused. A symbolic
// link is followed for the checks and replaced itself. A new file gets mode
// 0666 less the umask; an existing one keeps its permission bits (never
// set-user-ID, set-group-ID or sticky) and, for root, its owner and group.

#include "tools/ExitStatus.h"
#include "tools/ToolContext.h"

#include <string_view>

class FileOps;

class AtomicFile {
public:
    // The whole of text as the file at path. On failure prints
    // "quorvel-store: PATH: why" and returns ExitStatus::FileFailed. Every
    // filesystem step goes through ops (the real filesystem unless given),
    // so that a test can fail it or stop the process before it.
    static ExitStatus write(std::string_view path, std::string_view text, const ToolContext& ctx);
    static ExitStatus write(std::string_view path, std::string_view text, const ToolContext& ctx, FileOps& ops);
};
