/*
 * Loads one operand's text whole, from the context's input descriptor for "-" or else from a path,
 * under a ceiling worked out on each call, and turns a failed read into one message and an exit
 * status.
 */
#include "tools/InputFile.h"

#include "platform/sys/RegularFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// "8 GiB", "512 MiB": the ceiling in a message.
std::string describeSize(std::size_t bytes)
{
    constexpr std::size_t kGiB = std::size_t{1} << 30;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // Both divisions round down: a ceiling of 7.8 GiB reads "7 GiB".
    if (bytes >= kGiB)
        return std::to_string(bytes / kGiB) + " GiB";
    return std::to_string(bytes / kMiB) + " MiB";
}

// The reason after "NAME: " for a failed read.
std::string describe(const FileError& error)
{
    switch (error.problem) {
    case FileError::Problem::Folder:
        return "is a folder";
    case FileError::Problem::Link:
    case FileError::Problem::NotRegular:
        return "not a regular file (use '-' to read a pipe or FIFO from standard input)";
    case FileError::Problem::TooLarge:
        return "larger than " + describeSize(InputFile::maxInputSize()) + "; refused";
    case FileError::Problem::NotAFileName:
    case FileError::Problem::SourceFailed:
    case FileError::Problem::System:
        break;
    }
    return std::strerror(error.error);
}

}  // namespace

std::size_t InputFile::maxInputSize() noexcept
{
    // Compared in 64 bits, since 8 GiB does not fit a 32-bit size_t; capping here keeps the casts
    // below from losing bits.
    const std::uint64_t most = std::min<std::uint64_t>(kMaxInputSize, std::numeric_limits<std::size_t>::max());
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell; cast to unsigned, that would become a huge number, so
    // the fixed ceiling applies alone.
    if (pages <= 0 || pageSize <= 0)
        return static_cast<std::size_t>(most);
    // Widened before multiplying: 2097152 pages of 4096 bytes are 8 GiB, too much for a 32-bit
    // long.
    const std::uint64_t memory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    return static_cast<std::size_t>(std::min(most, memory));
}

std::string InputFile::displayName(std::string_view operand)
{
    return operand == "-" ? std::string("<stdin>") : std::string(operand);
}

ExitStatus InputFile::read(std::string_view operand, const ToolContext& ctx, std::string& text)
{
    const std::string name = displayName(operand);
    const std::size_t most = maxInputSize();
    // For a path, name is the operand unchanged; a file itself called "-" must be given as "./-".
    const FileResult<> done = operand == "-" ? RegularFile::readAll(ctx.inputFd(), most, text)
                                             : RegularFile::read(name, RegularFile::Links::Follow, most, text);
    if (done)
        return ExitStatus::Ok;
    return ctx.fail(ExitStatus::FileFailed, name + ": " + describe(done.error()));
}
