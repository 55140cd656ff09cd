// A program of someone else's, built against the installed board library
// through pkg-config: it stores one entry, saves, reopens the board and reads
// the entry back. Exit status 0 when every call did what the header says.

#include "board/DvbBoard.h"

#include <cstdio>
#include <cstring>

namespace {

// Returns whether the call gave the expected code and names the call on stderr if not. The callers
// join these with ||, so the first mismatch stops the calls after it.
bool check(DVBErrReturn result, DVBErrReturn expected, const char* call)
{
    if (result != expected) {
        std::fprintf(stderr, "board-client: %s returned %u, expected %u\n", call, static_cast<unsigned>(result),
            static_cast<unsigned>(expected));
        return false;
    }
    return true;
}

}  // namespace

int main()
{
    int size = kTunProgDataSize;
    TunProgDataTag record;
    record.nChannel = 7;
    // A non-ASCII letter and a tab, to show that both survive being saved and loaded.
    record.strName = "Kanal \xc3\x9c\tsieben";
    record.dwFrequency = 11836500;
    record.wVideoPID = 101;

    // The board's store must be empty at the start: an entry already on channel 7 would make the
    // first DVB_SetDBProgData fail. The second call repeats the same record on purpose and must be
    // refused, leaving one entry to save.
    if (!check(DVB_OpenBoard(nullptr), DVB_OK, "DVB_OpenBoard")
        || !check(DVB_LoadDBProgData(), DVB_OK, "DVB_LoadDBProgData")
        || !check(DVB_SetDBProgData(size, record), DVB_OK, "DVB_SetDBProgData")
        || !check(DVB_SetDBProgData(size, record), DVB_ERR_CHANNEL_IN_USE, "DVB_SetDBProgData twice")
        || !check(DVB_SaveDBProgData(), DVB_OK, "DVB_SaveDBProgData")
        || !check(DVB_CloseBoard(nullptr), DVB_OK, "DVB_CloseBoard")) {
        return 1;
    }

    TunProgDataTag back;
    int count = 0;
    int highest = 0;
    // The board was closed in between, so the entry has to come from what was saved. The load must
    // come before the count and the read.
    if (!check(DVB_OpenBoard(nullptr), DVB_OK, "DVB_OpenBoard again")
        || !check(DVB_LoadDBProgData(), DVB_OK, "DVB_LoadDBProgData again")
        || !check(DVB_GetDBProgCount(&count, &highest), DVB_OK, "DVB_GetDBProgCount")
        || !check(DVB_GetDBProgData(7, size, &back), DVB_OK, "DVB_GetDBProgData")
        || !check(DVB_CloseBoard(nullptr), DVB_OK, "DVB_CloseBoard again")) {
        return 1;
    }
    // With a single entry on channel 7, the count is 1 but the highest number is 7, so mixing up
    // the two outputs would show.
    if (count != 1 || highest != 7 || back.dwFrequency != 11836500 || back.wVideoPID != 101
        || std::strcmp(back.strName, "Kanal \xc3\x9c\tsieben") != 0) {
        std::fprintf(stderr, "board-client: the entry read back differs\n");
        return 1;
    }
    std::puts("board-client: ok");
    return 0;
}
