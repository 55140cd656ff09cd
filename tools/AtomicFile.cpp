/*
 * Replaces a target file with a given text and turns each way that can fail into one printed line.
 * write() first clears stale temporary files, then runs the replacement through a guard wrapped
 * around the file operations. A failure comes back as a problem plus the step it happened in, and
 * describe() picks the words from one or the other.
 */
#include "tools/AtomicFile.h"

#include "platform/sys/AtomicReplace.h"
#include "platform/sys/PosixFileOps.h"
#include "tools/TempFileGuard.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

struct timespec now() noexcept
{
    // Zeroed first because the call's result is dropped: a failed clock read then leaves the
    // epoch.
    struct timespec time {};
    (void)::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

// When the process started, near enough: a temporary file last changed
// before it cannot be one this process is writing.
const struct timespec kStarted = now();

// The reason after "PATH: " for a failed step.
std::string describe(const FileError& error)
{
    using Step = FileError::Step;
    using Problem = FileError::Problem;
    // Problems with the target itself are fully told here. The remaining three fall through to the
    // second switch, where the failed step says more than the problem does.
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
    // The system's reason is added only when an error number was recorded, as in "cannot flush it
    // to disk: No space left on device".
    return error.error != 0 ? doing + ": " + std::strerror(error.error) : doing;
}

}  // namespace

ExitStatus AtomicFile::write(std::string_view path, std::string_view text, const ToolContext& ctx)
{
    // Lives on the stack for this one call, which finishes all its work before returning.
    PosixFileOps ops;
    return write(path, text, ctx, ops);
}

ExitStatus AtomicFile::write(std::string_view path, std::string_view text, const ToolContext& ctx, FileOps& ops)
{
    // Follow a link for the checks, give a new file the umask's mode, and keep an existing file's
    // owner.
    const AtomicReplace::Options options{
        AtomicReplace::Links::Follow, AtomicReplace::NewMode::Umask, AtomicReplace::Owner::Keep};
    const std::string target(path);
    (void)TempFileGuard::sweepStale(target, kStarted);
    // The guard is passed in place of ops, so the replacement's file operations go through it and
    // it can track the temporary file. The sweep's result is ignored above, since a leftover that
    // stays does not prevent this write.
    TempFileGuard guard(ops);
    const FileResult<> done = AtomicReplace::replace(guard, target, text, options);
    if (done)
        return ExitStatus::Ok;
    return ctx.fail(ExitStatus::FileFailed, target + ": " + describe(done.error()));
}
