// One channel-file reader on any text (the format is fixed at build time:
// QUORVEL_FUZZ_FORMAT, one target each): no crash and no hang; every entry
// has its line, and a text read without errors is written back and read
// again without errors and with as many entries.
//
// Input: the text of a channel file.

#include "formats/ChannelFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr ChannelFormat kFormat = ChannelFormat::QUORVEL_FUZZ_FORMAT;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const ChannelReadResult read = readChannelFile(text, kFormat);
    if (read.lines.size() != read.entries.size())
        __builtin_trap();
    for (const std::size_t line : read.lines) {
        if (line == 0)
            __builtin_trap();
    }
    (void)detectChannelFormat(text);
    if (!read.errors.empty())
        return 0;

    const ChannelWriteResult written = writeChannelFile(read.entries, kFormat);
    if (!written.errors.empty())
        return 0;
    const ChannelReadResult again = readChannelFile(written.text, kFormat);
    if (!again.errors.empty() || again.entries.size() != read.entries.size())
        __builtin_trap();
    return 0;
}
