// store_roundtrip: one editor session on a store as a whole process, for
// bench/compare.sh: Open Board, Load Prog's, Save Prog's, Close Board.

#include "board/DvbBoard.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/resource.h>

namespace {

// Printed to standard output with status 0 for --help, to standard error with status 2 for bad
// usage.
constexpr const char* kUsage = "usage: store_roundtrip [--reload] [--rss] STORE\n"
                               "Opens the board on the store file STORE, loads the list, saves it and\n"
                               "closes the board, as the editor's Open Board, Load Prog's, Save Prog's\n"
                               "and Close Board do.\n"
                               "  --reload  load the list a second time instead of saving it\n"
                               "  --rss     print the process's peak resident set size in KiB\n"
                               "Exit status: 0 done, 1 a board call failed (its code on standard error),\n"
                               "2 bad usage.\n";

int fail(const char* call, unsigned code)
{
    std::fprintf(stderr, "store_roundtrip: %s failed: %u\n", call, code);
    return 1;
}

}  // namespace

// Options and the store path may come in any order. The first board call that fails ends the run
// with status 1, and its name and code go to standard error.
int main(int argc, char** argv)
{
    bool reload = false;
    bool rss = false;
    const char* store = nullptr;
    // Arguments are handled from left to right, so --help takes effect only if nothing before it
    // was refused.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("store_roundtrip " QUORVEL_VERSION);
            return 0;
        }
        if (arg == "--reload") {
            reload = true;
        } else if (arg == "--rss") {
            rss = true;
        } else if (!arg.empty() && arg[0] != '-' && !store) {
            // Only the first word without a leading dash is taken. A second path, an empty
            // argument or an unknown option falls through to the usage error. A store whose name
            // starts with a dash can be given as ./-name.
            store = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!store) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    ::setenv("DBDVBX_STORE", store, 1);
    // The path travels in the environment variable, so it must be set before this call.
    if (const DVBErrReturn code = DVB_OpenBoard(nullptr); code != DVB_OK)
        return fail("DVB_OpenBoard", code);
    if (const DVBErrReturn code = DVB_LoadDBProgData(); code != DVB_OK)
        return fail("DVB_LoadDBProgData", code);
    // Exactly one of the two calls runs: with --reload the list is loaded twice and not saved. The
    // same flag picks the name for the error message.
    const DVBErrReturn second = reload ? DVB_LoadDBProgData() : DVB_SaveDBProgData();
    if (second != DVB_OK)
        return fail(reload ? "DVB_LoadDBProgData" : "DVB_SaveDBProgData", second);
    if (const DVBErrReturn code = DVB_CloseBoard(nullptr); code != DVB_OK)
        return fail("DVB_CloseBoard", code);

    // Read after the board is closed, so the peak covers the whole session. The bare number is the
    // only standard output of a normal run, which makes it easy for a script to capture.
    if (rss) {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
    }
    return 0;
}
