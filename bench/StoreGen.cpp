// store_gen: writes the same generated entries twice, as a Quorvel store
// (through the board library) and as a dvbv5 channel file, for
// bench/compare.sh.

#include "bench/BenchRecords.h"
#include "board/DvbBoard.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Goes to standard output for --help and to standard error for bad usage.
constexpr const char* kUsage = "usage: store_gen ENTRIES STORE DVBV5FILE\n"
                               "Writes ENTRIES generated entries (channels 1 to ENTRIES) to the store file\n"
                               "STORE through the board library and the same entries to DVBV5FILE in the\n"
                               "dvbv5 channel file format. An existing STORE is replaced.\n"
                               "Exit status: 0 written, 1 a board call or a write failed, 2 bad usage.\n";

// Returns the exit status, so a caller can report and leave main in one statement.
int fail(const char* what, unsigned code)
{
    std::fprintf(stderr, "store_gen: %s failed: %u\n", what, code);
    return 1;
}

}  // namespace

// The store is finished and closed before the channel file is opened, so a failed board call
// leaves DVBV5FILE untouched. Both loops count from 1 to ENTRIES, which gives the two outputs the
// same channels in the same order.
int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("store_gen " QUORVEL_VERSION);
        return 0;
    }
    int entries = 0;
    // With a wrong number of arguments the text stays empty and argv[1] is not used as a count.
    const std::string_view count = argc == 4 ? argv[1] : "";
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), entries);
    // The end check refuses trailing characters: "100x" parses as 100 but stops at the x. "-5"
    // parses and fails the sign test, and a number too large for int sets error. 0 is accepted and
    // gives an empty list.
    if (argc != 4 || error != std::errc() || end != count.data() + count.size() || entries < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    ::setenv("DBDVBX_STORE", argv[2], 1);
    // The board call gets no path; the store is named by the environment variable, which therefore
    // has to be set first.
    if (const DVBErrReturn code = DVB_OpenBoard(nullptr); code != DVB_OK)
        return fail("DVB_OpenBoard", code);
    // A store that is there already is read and emptied, so any old store
    // is replaced the way the editor would replace it.
    if (const DVBErrReturn code = DVB_LoadDBProgData(); code != DVB_OK)
        return fail("DVB_LoadDBProgData", code);
    if (const DVBErrReturn code = DVB_ClearDBProgData(); code != DVB_OK)
        return fail("DVB_ClearDBProgData", code);
    for (int channel = 1; channel <= entries; ++channel) {
        TunProgDataTag record = BenchRecords::record(channel);
        if (const DVBErrReturn code = DVB_SetDBProgData(kTunProgDataSize, record); code != DVB_OK)
            return fail("DVB_SetDBProgData", code);
    }
    if (const DVBErrReturn code = DVB_SaveDBProgData(); code != DVB_OK)
        return fail("DVB_SaveDBProgData", code);
    DVB_CloseBoard(nullptr);

    // Mode "w" empties a file that is there already.
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::fprintf(stderr, "store_gen: %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    for (int channel = 1; channel <= entries; ++channel) {
        const std::string entry = BenchRecords::dvbv5Entry(channel);
        // A short write is not tested here, because the stream keeps its error flag until the
        // check after the loop.
        std::fwrite(entry.data(), 1, entry.size(), out);
    }
    // fclose writes out what is still buffered, so a full disk may show only there. Its result
    // counts as much as the flag.
    if (std::ferror(out) != 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "store_gen: %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    return 0;
}
