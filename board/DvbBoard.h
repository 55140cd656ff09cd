#pragma once
// The board library's calls, as the editor uses them. C linkage; every call
// returns DVB_OK (0) on success and one of the codes below otherwise. All calls
// come from the one UI thread and return before the caller goes on.
//
// The call order and the order of checks below are written here only; the
// library (boardlib/Board.h) and the README point to this header.
//
// Order: DVB_OpenBoard, DVB_LoadDBProgData, then any number of record calls,
// counts, reloads and saves, last DVB_CloseBoard. A call out of that order
// fails with its code and changes nothing.
//
// A failing call changes nothing. Its code is the first of these that applies:
//   1. the state: every call but DVB_OpenBoard on a closed board ->
//      DVB_ERR_NOT_OPEN; DVB_OpenBoard on an open board -> DVB_ERR_ALREADY_OPEN;
//      save, count, get, set and del before a load has succeeded ->
//      DVB_ERR_NOT_LOADED (so an unloaded list can never overwrite the store);
//   2. the size (get, set): not 68 -> DVB_ERR_BAD_SIZE;
//   3. the record pointer (get): null -> DVB_ERR_BAD_ARGUMENT;
//   4. the channel (get, set, del): below 1 -> DVB_ERR_BAD_CHANNEL;
//   5. the list: get and del of a missing channel -> DVB_ERR_NO_SUCH_CHANNEL,
//      set of a taken one -> DVB_ERR_CHANNEL_IN_USE.
// No call throws. When memory runs out, open reports
// DVB_ERR_STORE_UNAVAILABLE, save DVB_ERR_STORE_NOT_WRITTEN, load, get and
// set DVB_ERR_OUT_OF_MEMORY.
//
// The store: the file $DBDVBX_STORE when set and not empty, else
// $XDG_DATA_HOME/quorvel/programs.tsv when XDG_DATA_HOME is absolute, else
// $HOME/.local/share/quorvel/programs.tsv (HOME only when absolute, else the
// account's home); resolved when the board opens, a symbolic link followed
// to its target then. Only a regular file is read or written; its folder
// must belong to the user or root and not be writable by others unless
// sticky. Its format is described in boardlib/StoreFormat.h.

#include "platform/base/WinTypes.h"
#include "record/TunProgDataTag.h"

// The codes are stable: stored in scripts and shown to users as numbers.
enum DVBErrReturn : std::uint32_t {
    DVB_OK = 0,
    DVB_ERR_NOT_OPEN = 1,            // the board is not open
    DVB_ERR_ALREADY_OPEN = 2,        // this process has the board open already
    DVB_ERR_BUSY = 3,                // another process has the board open
    DVB_ERR_NOT_LOADED = 4,          // the program list has not been loaded
    DVB_ERR_NO_SUCH_CHANNEL = 5,     // no entry has that channel number
    DVB_ERR_CHANNEL_IN_USE = 6,      // an entry with that channel number exists
    DVB_ERR_BAD_CHANNEL = 7,         // channel numbers start at 1
    DVB_ERR_BAD_SIZE = 8,            // the record size passed is not 68
    DVB_ERR_BAD_ARGUMENT = 9,        // a required pointer is null
    DVB_ERR_STORE_UNREADABLE = 10,   // the store exists but cannot be read
    DVB_ERR_STORE_MALFORMED = 11,    // the store's contents are not a valid list
    DVB_ERR_STORE_NOT_WRITTEN = 12,  // the store could not be written; the old one is intact
    DVB_ERR_STORE_UNAVAILABLE = 13,  // the store's folder or lock cannot be set up
    DVB_ERR_OUT_OF_MEMORY = 14,      // the library ran out of memory; nothing changed
    DVB_ERR_STORE_TOO_LARGE = 15,    // the store is larger than 2 GiB, the most the library reads
    DVB_ERR_NO_SUCH_BACKUP = 16,     // no backup of the store has that number
};

extern "C" {

// Opens the board for this window and takes the store's exclusive lock (the
// file "<store>.lock" beside the store). Creates the store's folder and its
// missing parents (mode 0700) when needed; the store itself appears with the
// first save. Any window handle is accepted, null included.
// DVB_ERR_BUSY: another process has the board open.
// DVB_ERR_STORE_UNAVAILABLE: no store path, or its folder or lock cannot be
// set up (a regular file in the folder's path, a folder others may write, a
// link or FIFO at the lock path, for some).
// DVB_ERR_STORE_UNREADABLE: the store path names something other than a
// regular file (a device, a FIFO, a folder); nothing is created then.
// On a read-only filesystem the board opens without creating the lock file,
// and every save fails with DVB_ERR_STORE_NOT_WRITTEN.
DVBErrReturn DVB_OpenBoard(HWND window);
// Closes the board, discards the list in memory and releases the lock. Any
// window handle is accepted, so the board can always be closed.
DVBErrReturn DVB_CloseBoard(HWND window);
// Replaces the list in memory with the store's; no store file means an empty
// list. May be repeated. On failure the list in memory stays exactly as it
// was (and a board never loaded stays unloaded).
// DVB_ERR_STORE_UNREADABLE: the store exists but cannot be read, or is not
// a regular file (a FIFO or device is never waited on or read from).
// DVB_ERR_STORE_MALFORMED: the store's text is not exactly a valid list (a
// file of 0 bytes is not: a save always writes the header row).
// DVB_ERR_STORE_TOO_LARGE: the store is larger than 2 GiB.
DVBErrReturn DVB_LoadDBProgData();
// Writes the list to the store atomically, entries in channel order; on
// failure (DVB_ERR_STORE_NOT_WRITTEN) the old store stays as it was and the
// list in memory is kept for another try.
DVBErrReturn DVB_SaveDBProgData();
// count: the number of entries; highest: the highest channel number, 0 for an
// empty list. Either pointer may be null when its value is not wanted.
DVBErrReturn DVB_GetDBProgCount(int* count, int* highest);
// Fills every field of *record, its name included, from the entry `channel`.
// size must hold 68; it is not written. On failure *record is unchanged.
DVBErrReturn DVB_GetDBProgData(int channel, int& size, TunProgDataTag* record);
// Stores a copy of record under its own channel number, which must not be in
// use: an entry is never overwritten (delete it first). The flags are stored
// as 0 or 1: any nonzero BOOL reads back as TRUE. record is not written.
DVBErrReturn DVB_SetDBProgData(int size, TunProgDataTag& record);
// Removes the entry `channel`, which must exist.
DVBErrReturn DVB_DelDBProgData(int channel);

// Extensions: calls beyond the eight above, for programs other than the
// editor (quorvel-store). The editor never calls them; a vendor's library
// need not have them. They follow the same order and checks.

// Fills *record from the entry with the lowest channel number above `after`
// (0 for the first entry), so a caller can walk the list in order without
// probing every number up to the highest. size must hold 68.
// DVB_ERR_NO_SUCH_CHANNEL: no entry lies above `after`. A negative `after`
// is DVB_ERR_BAD_CHANNEL. On failure *record is unchanged.
DVBErrReturn DVB_GetNextDBProgData(int after, int& size, TunProgDataTag* record);
// Removes every entry from the list in memory (the store is untouched until
// the next save).
DVBErrReturn DVB_ClearDBProgData();
// Gives many entries new channel numbers in one step: the entry channels[i]
// gets the number newChannels[i], or is removed where newChannels[i] is 0;
// the entries not listed keep theirs. The new numbers are taken as a whole,
// so entries may trade numbers or shift onto each other's (a sort, a move
// with a shift). The fields and names never leave the library, so a whole
// list is reordered without passing its records through the caller.
// All or nothing: on failure the list stays exactly as it was. After the
// state, the first of these that applies:
// DVB_ERR_BAD_ARGUMENT: count is negative, or a pointer is null while count
// is above 0;
// DVB_ERR_BAD_CHANNEL: a channel below 1 or a new number below 0;
// DVB_ERR_BAD_ARGUMENT: a channel listed twice;
// DVB_ERR_NO_SUCH_CHANNEL: no entry has a listed channel;
// DVB_ERR_CHANNEL_IN_USE: two entries would have the same number.
// DVB_ERR_OUT_OF_MEMORY: the new list did not fit beside the old one.
DVBErrReturn DVB_RenumberDBProgData(int count, const int* channels, const int* newChannels);
// Fills records[0], records[1] ... with the entries above `after` (0 for
// the first) in channel order, at most count of them, and *filled with how
// many it filled (0 past the last entry), so that a program reads the whole
// list in one call. With names FALSE every field is filled but the name,
// which is left as it was: copying 100,000 names costs more than the rest
// of the records when only numbers and tuning are wanted. size must hold 68.
// After the state: DVB_ERR_BAD_SIZE; DVB_ERR_BAD_ARGUMENT when count is
// negative, records is null while count is above 0, or filled is null;
// DVB_ERR_BAD_CHANNEL for a negative `after`. DVB_ERR_OUT_OF_MEMORY when a
// name cannot be copied: the records before it are filled then.
DVBErrReturn DVB_GetDBProgDataList(int after, int& size, TunProgDataTag* records, int count, int* filled, BOOL names);

// Many records at once, for programs that bring whole lists (an import of
// 100,000 entries in one call instead of one DVB_SetDBProgData each). Both
// calls are all or nothing, and check in the order above: size (not 68 ->
// DVB_ERR_BAD_SIZE), then the array (count negative, or records null with
// count above 0 -> DVB_ERR_BAD_ARGUMENT), then the channels (one below 1 ->
// DVB_ERR_BAD_CHANNEL), then the list (a channel twice among the records,
// or for the set one already in the list -> DVB_ERR_CHANNEL_IN_USE). The
// records may come in any order; they are not written.
//
// Adds a copy of each of the count records, as DVB_SetDBProgData does.
DVBErrReturn DVB_SetDBProgDataList(int size, const TunProgDataTag* records, int count);
// Makes the count records the whole list in memory, on an open board,
// loaded or not: the store is not read (a store the board refuses to load
// can be replaced this way), and the board is loaded afterwards. The store
// is untouched until the next save, which keeps the old one as a backup even
// with backups off (see DVB_GetSaveNote).
// *replaced (may be null) gets how many entries were replaced: the list's
// on a loaded board, else the store's entry lines, counted without reading
// them (0 when there is no store, -1 when it cannot be read).
DVBErrReturn DVB_ReplaceDBProgData(int size, const TunProgDataTag* records, int count, int* replaced);

// Where and why the last DVB_LoadDBProgData on this open board failed, so
// that a program can point at the store's bad line as compilers do:
// *line (may be null) gets the store's line (1 is the header row; 0 when
// the fault concerns no line, or when no load has failed since the board
// opened or since a load succeeded) and reason a short text ("field
// Frequency: '12x' is not a number from 0 to 4294967295"; "" when no load
// failed), cut to size - 1 bytes and ended by a NUL. reason may be null
// with size 0. DVB_ERR_BAD_ARGUMENT: size negative, or reason null with
// size above 0.
DVBErrReturn DVB_GetStoreError(int* line, char* reason, int size);
// The store's path as the open board resolved it (links followed).
// *length (may be null) gets its length in bytes; path gets the path and a
// NUL when size is above the length, else DVB_ERR_BAD_SIZE and path stays
// as it was. path may be null with size 0 to ask for the length alone.
DVBErrReturn DVB_GetStorePath(char* path, int size, int* length);

// The store's numbered backups: before a save replaces the store, the old
// one is kept as "<store>.~N~" beside it, N counting up across saves (the
// last 10 by default; DBDVBX_BACKUPS sets how many, 0 turns them off).
//
// The backup with the lowest number above `after` (0 for the oldest) on an
// open board: *number, *savedAt (the time its file was last written, seconds
// since 1970) and *entries (its count of entries, -1 when it is not a valid
// store). savedAt and entries may be null.
// DVB_ERR_BAD_ARGUMENT: `after` is negative or number is null.
// DVB_ERR_NO_SUCH_BACKUP: no backup lies above `after`.
DVBErrReturn DVB_GetNextDBBackup(int after, int* number, long long* savedAt, int* entries);
// Brings backup `number` back on an open board: reads it strictly, as
// DVB_LoadDBProgData reads the store, and saves it as the store, which is
// itself backed up first. The list in memory is then the backup's (the
// board is loaded). On failure the store, the list and the board's state
// stay as they were.
// DVB_ERR_NO_SUCH_BACKUP: no backup has that number.
// DVB_ERR_STORE_UNREADABLE, DVB_ERR_STORE_MALFORMED, DVB_ERR_STORE_TOO_LARGE:
// the backup cannot be read, as for DVB_LoadDBProgData.
// DVB_ERR_STORE_NOT_WRITTEN: the store could not be replaced, or could not
// be kept as a backup, which a restore always makes (see DVB_GetSaveNote).
// A file of another user named as a backup is DVB_ERR_NO_SUCH_BACKUP.
DVBErrReturn DVB_RestoreDBBackup(int number);

// Replaces the list in memory with the one in the store-format file at path
// (a copy of a store), read exactly as strictly as the store. The store is
// not touched until the next save, which then writes this list to it. Needs
// the board open, like DVB_LoadDBProgData; on failure the list and the
// board's state stay as they were.
// DVB_ERR_BAD_ARGUMENT: path is null.
// DVB_ERR_STORE_UNREADABLE: no file at path, or it cannot be read.
// DVB_ERR_STORE_MALFORMED, DVB_ERR_STORE_TOO_LARGE: as for DVB_LoadDBProgData.
DVBErrReturn DVB_LoadDBProgDataFrom(const char* path);
// The same for backup `number` (as DVB_GetNextDBBackup numbers them): its
// list in memory, read as DVB_RestoreDBBackup reads it, nothing saved.
// DVB_ERR_NO_SUCH_BACKUP: no backup has that number.
DVBErrReturn DVB_LoadDBBackup(int number);

// Opens the board for a program that only reads the store (a listing, an
// export): as DVB_OpenBoard, but nothing is created or removed, neither the
// store's folder, nor the lock file, nor a killed save's leftovers. A store
// whose folder does not exist loads as the empty list. An existing lock file
// is locked shared: DVB_ERR_BUSY while a program has the board open through
// DVB_OpenBoard. Every call that would write (save, restore, prune) fails
// with DVB_ERR_STORE_NOT_WRITTEN and changes nothing.
// DVB_ERR_STORE_UNREADABLE (here and from DVB_OpenBoard): the store path
// names something other than a regular file (a device, a FIFO, a folder),
// refused before anything is created beside it.
DVBErrReturn DVB_OpenBoardForReading(HWND window);

// What the last DVB_SaveDBProgData or DVB_RestoreDBBackup on this open board
// has to say beyond its code, so that a program can tell its user once. The
// codes are stable.
enum DVBSaveNote : std::uint32_t {
    DVB_NOTE_NONE = 0,             // nothing: the save kept its backup, or backups are off
    DVB_NOTE_NO_BACKUP = 1,        // DVB_OK, but the store replaced is in no backup
                                   // (backup numbers have run out, no copy possible)
    DVB_NOTE_NO_SPACE = 2,         // DVB_ERR_STORE_NOT_WRITTEN: no space left on the
                                   // store's filesystem (ENOSPC, EDQUOT); removing
                                   // backups (DVB_PruneDBBackups) frees some
    DVB_NOTE_BACKUP_REQUIRED = 3,  // DVB_ERR_STORE_NOT_WRITTEN: the store had to
                                   // be kept as a backup and could not be
};
// A restore, and the first save after DVB_ReplaceDBProgData,
// DVB_LoadDBProgDataFrom or DVB_LoadDBBackup, always keep the store they
// replace as the newest backup, even with DBDVBX_BACKUPS=0 (as a limit of 1
// then: that one backup is left, and the next such save replaces it), or
// save nothing (DVB_NOTE_BACKUP_REQUIRED). Where the filesystem has no hard
// links, a backup is a copy.
//
// *note (may be null) gets the note, DVB_NOTE_NONE before any save; reason
// a short text ("backup numbers have run out: ..."; "" for none), cut to
// size - 1 bytes and ended by a NUL; reason may be null with size 0.
// DVB_ERR_BAD_ARGUMENT: size negative, or reason null with size above 0.
DVBErrReturn DVB_GetSaveNote(int* note, char* reason, int size);
// The names of the backups' pattern that are not backups: a file of another
// user (not root) planted in a shared folder, a link, a folder. They are
// never listed by DVB_GetNextDBBackup, read, restored or removed; their
// numbers still count, so one named ~2147483647~ stops every later backup
// (see DVB_NOTE_NO_BACKUP). The lowest above `after`: *number, and *owner
// (may be null) its owner's user id. The codes of DVB_GetNextDBBackup.
DVBErrReturn DVB_GetNextDBForeignBackup(int after, int* number, unsigned* owner);
// Removes the oldest backups until the newest `keep` remain (foreign names
// untouched); *removed (may be null) gets how many went. Needs the board
// opened with DVB_OpenBoard, whose lock keeps saves out meanwhile.
// DVB_ERR_BAD_ARGUMENT: keep negative. DVB_ERR_STORE_NOT_WRITTEN: the board
// was opened for reading, or a backup could not be removed (those before it
// are gone).
DVBErrReturn DVB_PruneDBBackups(int keep, int* removed);

}  // extern "C"

// The board library's status message, registered by name during the editor's
// static initialisation. The editor installs no handler for it.
extern const UINT WM_SEARCHSTATUS;
