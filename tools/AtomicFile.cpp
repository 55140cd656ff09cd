#include "tools/AtomicFile.h"

#include "platform/sys/AtomicReplace.h"
#include "platform/sys/PosixFileOps.h"

#include <cstring>
#include <string>

namespace {

// The reason after "PATH: " for a failed step.
std::string describe(const FileError& error)
{
    using Step = FileError::Step;
    using Problem = FileError::Problem;
    switch (error.problem) {
    case Problem::NotAFileName:
        return "not a file name";
    case Problem::Folder:
    case Problem::Link:
    case Problem::NotRegular:
        return "not a regular file; refused (use '-o -' for standard output)";
    case Problem::TooLarge:
    case Problem::SourceFailed:
    case Problem::System:
        break;
    }
    std::string doing;
    switch (error.step) {
    case Step::Look:
        doing = "cannot look at it";
        break;
    case Step::CreateTemp:
        doing = "cannot create a temporary file beside it";
        break;
    case Step::SetOwner:
        doing = "cannot keep its owner";
        break;
    case Step::SetMode:
        doing = "cannot set its mode";
        break;
    case Step::Sync:
        doing = "cannot flush it to disk";
        break;
    case Step::SecondName:
        doing = "cannot give the old file a second name";
        break;
    case Step::Swap:
        doing = "cannot rename the temporary file over it";
        break;
    case Step::SyncFolder:
        doing = "cannot flush its folder to disk";
        break;
    case Step::Open:
    case Step::Read:
    case Step::Hook:
    case Step::Write:
    case Step::Close:
        doing = "cannot write";
        break;
    }
    return error.error != 0 ? doing + ": " + std::strerror(error.error) : doing;
}

}  // namespace

ExitStatus AtomicFile::write(std::string_view path, std::string_view text, const ToolContext& ctx)
{
    PosixFileOps ops;
    return write(path, text, ctx, ops);
}

ExitStatus AtomicFile::write(std::string_view path, std::string_view text, const ToolContext& ctx, FileOps& ops)
{
    const AtomicReplace::Options options{
        AtomicReplace::Links::Follow, AtomicReplace::NewMode::Umask, AtomicReplace::Owner::Keep};
    const FileResult<> done = AtomicReplace::replace(ops, std::string(path), text, options);
    if (done)
        return ExitStatus::Ok;
    return ctx.fail(ExitStatus::FileFailed, std::string(path) + ": " + describe(done.error()));
}
