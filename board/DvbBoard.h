#pragma once
// The board library's calls, as the editor uses them. C linkage; every call
// returns DVB_OK (0) on success and one of the codes below otherwise. All calls
// come from the one UI thread and return before the caller goes on.
//
// Order: DVB_OpenBoard, DVB_LoadDBProgData, then any number of record calls,
// counts, reloads and saves, last DVB_CloseBoard. A call out of that order
// fails with its code and changes nothing.

#include "platform/WinTypes.h"
#include "record/TunProgDataTag.h"

// The codes are stable: stored in scripts and shown to users as numbers.
enum DVBErrReturn : std::uint32_t {
    DVB_OK = 0,
    DVB_ERR_NOT_OPEN = 1,           // the board is not open
    DVB_ERR_ALREADY_OPEN = 2,       // this process has the board open already
    DVB_ERR_BUSY = 3,               // another process has the board open
    DVB_ERR_NOT_LOADED = 4,         // the program list has not been loaded
    DVB_ERR_NO_SUCH_CHANNEL = 5,    // no entry has that channel number
    DVB_ERR_CHANNEL_IN_USE = 6,     // an entry with that channel number exists
    DVB_ERR_BAD_CHANNEL = 7,        // channel numbers start at 1
    DVB_ERR_BAD_SIZE = 8,           // the record size passed is not 68
    DVB_ERR_BAD_ARGUMENT = 9,       // a required pointer is null
    DVB_ERR_STORE_UNREADABLE = 10,  // the store exists but cannot be read
    DVB_ERR_STORE_MALFORMED = 11,   // the store's contents are not a valid list
    DVB_ERR_STORE_NOT_WRITTEN = 12, // the store could not be written; the old one is intact
    DVB_ERR_STORE_UNAVAILABLE = 13, // the store's folder or lock cannot be set up
};

extern "C" {

// Opens the board for this window and takes the store's exclusive lock.
DVBErrReturn DVB_OpenBoard(HWND window);
// Closes the board, discards the list in memory and releases the lock.
DVBErrReturn DVB_CloseBoard(HWND window);
// Replaces the list in memory with the store's; no store file means an empty
// list. On failure the list in memory stays exactly as it was.
DVBErrReturn DVB_LoadDBProgData();
// Writes the list to the store atomically; on failure the old store stays.
DVBErrReturn DVB_SaveDBProgData();
// count: the number of entries; highest: the highest channel number, 0 for an
// empty list. Either pointer may be null when its value is not wanted.
DVBErrReturn DVB_GetDBProgCount(int* count, int* highest);
// Fills every field of *record, its name included, from the entry `channel`.
// size must hold 68; it is not written.
DVBErrReturn DVB_GetDBProgData(int channel, int& size, TunProgDataTag* record);
// Stores record under its own channel number, which must not be in use.
DVBErrReturn DVB_SetDBProgData(int size, TunProgDataTag& record);
// Removes the entry `channel`, which must exist.
DVBErrReturn DVB_DelDBProgData(int channel);

}  // extern "C"

// The board library's status message, registered by name during the editor's
// static initialisation. The editor installs no handler for it.
extern const UINT WM_SEARCHSTATUS;
