#pragma once
// The board library's whole state, behind the DVB_ calls: closed, open (the
// lock held, no list yet) or loaded (the list in memory).
//
// Each method is one DVB_ call and keeps its contract: the call order and the
// order of checks (the first code that applies is returned, and nothing
// changes then) are written once, in board/DvbBoard.h.
//
// Methods not marked noexcept throw std::bad_alloc only, and then leave the
// board as it was.

#include "board/DvbBoard.h"
#include "boardlib/BoardLock.h"
#include "boardlib/ProgramList.h"
#include "boardlib/StoreFile.h"
#include "boardlib/StoreLocation.h"
#include "platform/sys/FileOps.h"

#include <optional>
#include <string>

class Board {
public:
    // ops performs the filesystem steps of every save; it must outlive the board.
    explicit Board(FileOps& ops) noexcept : m_ops(ops) {}

    // Resolves the store's location (see StoreLocation), creates its folder
    // when missing, follows a symlinked store to its target, checks that the
    // folder is trusted and takes the lock beside the resolved store (see
    // BoardLock). Then it removes what a killed save left behind (see
    // StoreNames) and reads DBDVBX_BACKUPS (see StoreBackups). On a read-only
    // filesystem the board opens for reading only. Any window handle is
    // accepted, null included; the library sends it nothing.
    // DVB_ERR_BUSY when another process holds the lock,
    // DVB_ERR_STORE_UNAVAILABLE when the location, folder, its trust or the
    // lock fails.
    // Purpose::Reading creates nothing (see DVB_OpenBoardForReading): no
    // folder, no lock file, no leftover removed; a missing folder is a
    // missing store, the lock is shared, and the board is read-only. Either
    // way a store path naming something other than a regular file is
    // DVB_ERR_STORE_UNREADABLE before the lock file is made.
    enum class Purpose { Writing, Reading };
    DVBErrReturn open(HWND window, Purpose purpose = Purpose::Writing);
    // Discards the list and releases the lock. Any window handle is accepted,
    // not only the one passed to open, so the board can always be closed.
    DVBErrReturn close(HWND window) noexcept;
    // Replaces the list with the store's (no store file: the empty list).
    // DVB_ERR_STORE_UNREADABLE, DVB_ERR_STORE_MALFORMED (see StoreFormat); on
    // failure the list and the state stay as they were.
    DVBErrReturn load();
    // Like load, from the store-format file at path; a missing file is
    // DVB_ERR_STORE_UNREADABLE, not an empty list. DVB_ERR_BAD_ARGUMENT for
    // a null path.
    DVBErrReturn loadFrom(const char* path);
    // Like load, from backup `number`; DVB_ERR_NO_SUCH_BACKUP.
    DVBErrReturn loadBackup(int number);
    // Writes the list to the store (see StoreFile). DVB_ERR_STORE_NOT_WRITTEN,
    // at once when the board was opened on a read-only filesystem.
    DVBErrReturn save();
    // Either pointer may be null.
    DVBErrReturn count(int* count, int* highest) const noexcept;
    // On failure *record is unchanged.
    DVBErrReturn get(int channel, int size, TunProgDataTag* record) const;
    // Adds a copy of record under record.nChannel; nonzero flags are stored
    // as 1.
    DVBErrReturn set(int size, const TunProgDataTag& record);
    DVBErrReturn remove(int channel) noexcept;
    // The entry with the lowest channel above `after` (0: the first);
    // DVB_ERR_BAD_CHANNEL for a negative `after`, DVB_ERR_NO_SUCH_CHANNEL
    // past the last. On failure *record is unchanged.
    DVBErrReturn next(int after, int size, TunProgDataTag* record) const;
    // Empties the list in memory.
    DVBErrReturn clear() noexcept;
    // Adds a copy of each of count records, all or none: every channel at
    // least 1, none in use, none twice among the records.
    DVBErrReturn setMany(int size, const TunProgDataTag* records, int count);
    // Makes the count records the whole list, on an open board whether
    // loaded or not (the store is not read); the board is loaded then.
    // *replaced (may be null): the entries of the list replaced, or, on a
    // board not yet loaded, the entry lines of the store as counted without
    // reading them (0 without a store, -1 when it cannot be read).
    DVBErrReturn replace(int size, const TunProgDataTag* records, int count, int* replaced);
    // Why the last load on this open board failed: the store's line (0 when
    // the fault concerns no line) and a short reason, copied into reason
    // (size bytes, cut to fit, always ended by a NUL when size > 0). Line 0
    // and "" when no load has failed since the board opened or since the
    // last load that succeeded. DVB_ERR_BAD_ARGUMENT for a negative size or
    // a null reason with a positive size.
    DVBErrReturn storeError(int* line, char* reason, int size) const noexcept;
    // The store's path as resolved at open (see StoreLocation): *length
    // (may be null) gets its length in bytes; path gets it with a NUL when
    // size is larger than the length, else DVB_ERR_BAD_SIZE and path is
    // untouched. path may be null with size 0, to ask for the length.
    DVBErrReturn storePath(char* path, int size, int* length) const noexcept;
    // Gives the entries channels[i] the numbers newChannels[i] (0: removes
    // it) at once, the rest keeping theirs (see ListRenumbering); on failure
    // the list is unchanged.
    DVBErrReturn renumber(int count, const int* channels, const int* newChannels);
    // Fills up to count records with the entries above `after`, in channel
    // order; *filled gets how many. Names::Kept leaves the records' names
    // alone. Throws std::bad_alloc (the records before it filled).
    enum class Names { Filled, Kept };
    DVBErrReturn list(int after, int size, TunProgDataTag* records, int count, int* filled, Names names) const;
    // The backup with the lowest number above `after` (see StoreBackups):
    // its number, the time its file was last written (seconds since the
    // epoch) and its count of entries (-1 when it is not a valid store). Open
    // or loaded; DVB_ERR_BAD_ARGUMENT for a negative `after` or a null
    // number, DVB_ERR_NO_SUCH_BACKUP past the last. savedAt and entries may
    // be null.
    DVBErrReturn nextBackup(int after, int* number, long long* savedAt, int* entries) const;
    // Makes backup `number` the store and the list, as a load of it and a
    // save would (the store being replaced is backed up first). Open or
    // loaded; DVB_ERR_NO_SUCH_BACKUP, the load's codes for the backup, and
    // DVB_ERR_STORE_NOT_WRITTEN; on failure the list, the state and the
    // store stay as they were.
    DVBErrReturn restore(int number);
    // What the last save or restore on this open board has to say beyond
    // its code (see DVB_GetSaveNote); reason is copied as storeError does.
    DVBErrReturn saveNote(int* note, char* reason, int size) const noexcept;
    // The name of the backups' pattern with the lowest number above `after`
    // that is not a backup of ours (see StoreBackups::foreign), and its
    // owner. Open or loaded; the codes of nextBackup.
    DVBErrReturn nextForeignBackup(int after, int* number, unsigned* owner) const;
    // Removes our oldest backups until `keep` remain. DVB_ERR_BAD_ARGUMENT
    // for a negative keep; DVB_ERR_STORE_NOT_WRITTEN on a read-only board or
    // when a backup cannot be removed (the older ones are gone then).
    DVBErrReturn prune(int keep, int* removed);

private:
    enum class State { Closed, Open, Loaded };
    enum class Access { ReadWrite, ReadOnly };

    // The checks setMany and replace share after the state: size, pointer;
    // then the records as a new list ordered by channel (see ListBuilder:
    // DVB_ERR_BAD_CHANNEL, DVB_ERR_CHANNEL_IN_USE for a channel twice); list
    // is untouched on failure.
    static DVBErrReturn buildList(int size, const TunProgDataTag* records, int count, std::optional<ProgramList>& list);
    // The state check shared by save, count, get, set and remove.
    DVBErrReturn checkLoaded() const noexcept;
    // The checks get and next share before their channel check: state,
    // size, then the record pointer.
    DVBErrReturn checkRecordCall(int size, const TunProgDataTag* record) const noexcept;
    // The entry get and next found into record, or DVB_ERR_NO_SUCH_CHANNEL.
    static DVBErrReturn copyEntry(const std::optional<ProgramList::Entry>& entry, TunProgDataTag& record);
    // Where and why a store is refused: its line (0 for none) and a reason.
    struct StoreFault {
        std::size_t line = 0;
        std::string reason;
    };
    // Reads the store file at path into a new list: DVB_OK and the list, or
    // the load's error code; fault, when given, gets where and why.
    DVBErrReturn readList(const std::string& path, std::optional<ProgramList>& list, StoreFault* fault = nullptr) const;
    // The path of backup `number`: open or loaded, DVB_ERR_NO_SUCH_BACKUP
    // when there is none; shared by loadBackup and restore.
    DVBErrReturn backupPath(int number, std::string& path) const;
    // Writes list as the store, the old one backed up first; shared by save
    // and restore. DVB_ERR_STORE_NOT_WRITTEN on a read-only board or when
    // the write fails (the old store is intact then).
    DVBErrReturn writeStore(const ProgramList& list, StoreFile::Backup backup);
    // Copies text into target (size bytes, cut to fit, NUL-ended when size > 0).
    static void copyText(const std::string& text, char* target, int size) noexcept;
    // Makes the list at path (which must exist) the list in memory.
    DVBErrReturn loadExisting(const std::string& path);

    FileOps& m_ops;
    State m_state = State::Closed;
    Access m_access = Access::ReadWrite;
    int m_backupLimit = 0;
    std::optional<StoreLocation> m_location;
    BoardLock m_lock;
    ProgramList m_list;
    StoreFault m_loadFault;  // of the last load, if it failed
    struct SaveNote {
        DVBSaveNote note = DVB_NOTE_NONE;
        std::string reason;
    };
    SaveNote m_saveNote;  // of the last save or restore
    // Always once the list in memory no longer comes from the store (a
    // replace, a load from a file or a backup): the next save keeps the
    // store as a backup even with backups off, or saves nothing.
    enum class KeepStore { AsConfigured, Always };
    KeepStore m_keepStore = KeepStore::AsConfigured;
};
