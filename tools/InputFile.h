#pragma once
// Reading a whole input file, or standard input for "-", without hanging and
// without running out of memory.
//
// A named file must be a regular file: a FIFO, a device or a folder is
// refused before anything is read (platform/sys's RegularFile opens it
// non-blocking, so a FIFO without a writer cannot hang the open); a symbolic
// link is followed. Standard input is read whatever it is (a pipe, a FIFO, a
// terminal), since the user asked for it by "-". Either is refused above
// maxInputSize() bytes.

#include "tools/ExitStatus.h"
#include "tools/ToolContext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class InputFile {
public:
    // 8 GiB: every file an export writes. The store holds at most 2 GiB,
    // and the most verbose format (dvbv5) writes about 3.4 bytes for each
    // byte of a store's entry, so the largest store's export is below it.
    static constexpr std::uint64_t kMaxInputSize = std::uint64_t{8} << 30;

    // The most read: kMaxInputSize, or the machine's physical memory where
    // that is less, since a file that cannot be held in memory is better
    // refused before it is read than read until the process is killed.
    static std::size_t maxInputSize() noexcept;

    // The name messages use: the path, or "<stdin>" for "-".
    static std::string displayName(std::string_view operand);

    // Reads the operand's whole text into text. On failure prints
    // "quorvel-store: NAME: why" and returns ExitStatus::FileFailed.
    static ExitStatus read(std::string_view operand, const ToolContext& ctx, std::string& text);
};
