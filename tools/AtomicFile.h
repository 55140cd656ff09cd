#pragma once
// Writing a whole file so that it is never half written, as the board
// library saves its store: a temporary file in the same folder, flushed to
// disk, renamed over the target, then the folder flushed. On any failure the
// old file (if any) stays as it was and the temporary file is removed.
//
// The target must be a regular file or not exist yet: writing over a device
// or a FIFO by renaming would replace it, so that is refused. A new file gets
// mode 0666 less the umask; an existing one keeps its permission bits.
//
// The text can come piece by piece (append), so that the disk writes the
// first pieces while later ones are still being made: every 4 MiB appended,
// the system is asked to start writing them out, and a FileFlusher flushes
// what is there, which leaves only the last few MiB for the flush at commit
// to wait for. Nothing reaches the target before commit; an AtomicFile
// destroyed without one removes its temporary file.

#include "tools/ExitStatus.h"
#include "tools/FileFlusher.h"
#include "tools/ToolContext.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

class AtomicFile {
public:
    // Checks the target and creates the temporary file beside it. On
    // failure prints "quorvel-store: PATH: why" and status() is
    // ExitStatus::FileFailed.
    AtomicFile(std::string_view path, const ToolContext& ctx);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Without a commit: closes and removes the temporary file; the target
    // stays as it was.
    ~AtomicFile();

    // ExitStatus::Ok until a step fails (its message printed then), after
    // which it is ExitStatus::FileFailed and append and commit do nothing.
    ExitStatus status() const noexcept { return m_failed ? ExitStatus::FileFailed : ExitStatus::Ok; }
    // Adds piece to the end of the temporary file; false once failed.
    bool append(std::string_view piece);
    // Gives the temporary file its mode, flushes it to disk, renames it
    // over the target and flushes the folder. Once, after every append.
    ExitStatus commit();

    // The whole of text as the file at path, in one go.
    static ExitStatus write(std::string_view path, std::string_view text, const ToolContext& ctx);

private:
    // Prints "quorvel-store: PATH: why" once and marks the file failed.
    ExitStatus fail(std::string_view why);
    ExitStatus failErrno(std::string_view doing);
    bool writeAll(std::string_view text);

    const ToolContext& m_ctx;
    std::string m_target;
    std::string m_folder;
    std::string m_temp;  // the temporary file while it exists and is not renamed
    mode_t m_mode = 0;
    int m_fd = -1;
    off_t m_written = 0;  // bytes appended
    off_t m_started = 0;  // bytes the disk was asked to start writing
    bool m_failed = false;
    bool m_committed = false;
    std::optional<FileFlusher> m_flusher;  // once the temporary file exists
};
