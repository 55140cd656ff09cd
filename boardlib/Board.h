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
#include "boardlib/FileOps.h"
#include "boardlib/ProgramList.h"
#include "boardlib/StoreLocation.h"

#include <optional>

class Board {
public:
    // ops performs the filesystem steps of every save; it must outlive the board.
    explicit Board(FileOps& ops) noexcept : m_ops(ops) {}

    // Resolves the store's location (see StoreLocation), creates its folder
    // when missing and takes the lock (see BoardLock). Any window handle is
    // accepted, null included; the library sends it nothing.
    // DVB_ERR_BUSY when another process holds the lock,
    // DVB_ERR_STORE_UNAVAILABLE when the location, folder or lock fails.
    DVBErrReturn open(HWND window);
    // Discards the list and releases the lock. Any window handle is accepted,
    // not only the one passed to open, so the board can always be closed.
    DVBErrReturn close(HWND window) noexcept;
    // Replaces the list with the store's (no store file: the empty list).
    // DVB_ERR_STORE_UNREADABLE, DVB_ERR_STORE_MALFORMED (see StoreFormat); on
    // failure the list and the state stay as they were.
    DVBErrReturn load();
    // Writes the list to the store (see StoreFile). DVB_ERR_STORE_NOT_WRITTEN.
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

private:
    enum class State { Closed, Open, Loaded };

    // The state check shared by save, count, get, set and remove.
    DVBErrReturn checkLoaded() const noexcept;

    FileOps& m_ops;
    State m_state = State::Closed;
    std::optional<StoreLocation> m_location;
    BoardLock m_lock;
    ProgramList m_list;
};
