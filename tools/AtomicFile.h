#pragma once
// Writing a whole file so that it is never half written, as the board
// library saves its store: a temporary file in the same folder, the text
// written, flushed to disk, renamed over the target, then the folder
// flushed. On any failure the old file (if any) stays as it was and the
// temporary file is removed.
//
// The target must be a regular file or not exist yet: writing over a device
// or a FIFO by renaming would replace it, so that is refused. A new file gets
// mode 0666 less the umask; an existing one keeps its permission bits (never
// set-user-ID, set-group-ID or sticky) and, for root, its owner and group.

#include "tools/ExitStatus.h"
#include "tools/ToolContext.h"

#include <string_view>

class AtomicFile {
public:
    // The whole of text as the file at path. On failure prints
    // "quorvel-store: PATH: why" and returns ExitStatus::FileFailed.
    static ExitStatus write(std::string_view path, std::string_view text, const ToolContext& ctx);
};
