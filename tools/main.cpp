// quorvel-store: the program list's command-line tool. See tools/StoreTool.h.

#include "tools/StoreTool.h"
#include "tools/ToolContext.h"

#include <iostream>
#include <string_view>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // Skips the program name; with argc 0 the range is empty instead of starting past its end.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ToolContext ctx(std::cout, std::cerr, STDIN_FILENO);
    ExitStatus status = StoreTool().run(args, ctx);
    // Flushed before the test, since buffered text may fail only when written. A failure status
    // from run is kept.
    std::cout.flush();
    if (!std::cout && status == ExitStatus::Ok) {
        std::cerr << "quorvel-store: standard output could not be written\n";
        return exitCode(ExitStatus::FileFailed);
    }
    return exitCode(status);
}
