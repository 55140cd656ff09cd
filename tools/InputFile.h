#pragma once
// Reading a whole input file, or standard input for "-", without hanging and
// without running out of memory.
//
// A named file must be a regular file: a FIFO, a device or a folder is
// refused before anything is read (platform/sys's RegularFile opens it
// non-blocking, so a FIFO without a writer cannot hang the open); a symbolic
// link is followed. Standard input is read whatever it is (a pipe, a FIFO, a
// terminal), since the user asked for it by "-". Either is refused above
// kMaxInputSize bytes.

#include "tools/ExitStatus.h"
#include "tools/ToolContext.h"

#include <cstddef>
#include <string>
#include <string_view>

class InputFile {
public:
    // 256 MiB: about two million channels in the most verbose format, far
    // beyond any real list.
    static constexpr std::size_t kMaxInputSize = std::size_t{256} << 20;

    // The name messages use: the path, or "<stdin>" for "-".
    static std::string displayName(std::string_view operand);

    // Reads the operand's whole text into text. On failure prints
    // "quorvel-store: NAME: why" and returns ExitStatus::FileFailed.
    static ExitStatus read(std::string_view operand, const ToolContext& ctx, std::string& text);
};
