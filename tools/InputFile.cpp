#include "tools/InputFile.h"

#include "platform/sys/RegularFile.h"

#include <cstring>

namespace {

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
        return "larger than 256 MiB; refused";
    case FileError::Problem::NotAFileName:
    case FileError::Problem::SourceFailed:
    case FileError::Problem::System:
        break;
    }
    return std::strerror(error.error);
}

}  // namespace

std::string InputFile::displayName(std::string_view operand)
{
    return operand == "-" ? std::string("<stdin>") : std::string(operand);
}

ExitStatus InputFile::read(std::string_view operand, const ToolContext& ctx, std::string& text)
{
    const std::string name = displayName(operand);
    const FileResult<> done = operand == "-" ? RegularFile::readAll(ctx.inputFd(), kMaxInputSize, text)
                                             : RegularFile::read(name, RegularFile::Links::Follow, kMaxInputSize, text);
    if (done)
        return ExitStatus::Ok;
    return ctx.fail(ExitStatus::FileFailed, name + ": " + describe(done.error()));
}
