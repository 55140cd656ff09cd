#pragma once
// One session with the board library, as every subcommand that touches the
// store uses it: open the board and load the list (with a clear message per
// code), read the whole list in channel order, change it, save it, and close
// the board when the session ends, saved or not.
//
// All or nothing: changes happen in the library's memory only, and once a
// change has failed the session refuses to save, so a failing subcommand
// leaves the store exactly as it was. Nothing reaches the store before
// save().
//
// The board library has one board per process: at most one session may be
// open at a time.

#include "board/DvbBoard.h"
#include "tools/ExitStatus.h"
#include "tools/ToolContext.h"

#include <span>
#include <string>
#include <vector>

class BoardSession {
public:
    explicit BoardSession(const ToolContext& ctx) noexcept : m_ctx(ctx) {}
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;
    ~BoardSession();

    // Opens the board and loads the list (with Load::No only opens it, for
    // replaceWhole, which needs no old list). ExitStatus::Busy when another
    // program has the board open, ExitStatus::StoreFailed for any other
    // failure; the message is printed.
    // Access::Read opens the board for reading only
    // (DVB_OpenBoardForReading): nothing is created, not even the lock file
    // or the store's folder, and save() is refused. Commands that save pass
    // Access::Write.
    enum class Load { Yes, No };
    enum class Access { Read, Write };
    ExitStatus open(Load load = Load::Yes, Access access = Access::Read);

    // Appends every entry, in channel order, to list, in one call. With
    // Names::Skipped the names stay empty, which spares a string a name
    // when only the numbers and tuning matter.
    enum class Names { Read, Skipped };
    ExitStatus readList(std::vector<TunProgDataTag>& list, Names names = Names::Read);
    // Makes batch the next at most `most` entries above channel `after` (0
    // for the first), in channel order, names included; empty past the last
    // entry. The records already in batch are reused, so a long list read a
    // batch at a time never holds more than one batch.
    // With Names::Skipped the names stay empty, as for readList.
    ExitStatus readBatch(int after, std::size_t most, std::vector<TunProgDataTag>& batch, Names names = Names::Read);
    // The whole entry of channel, its name included.
    ExitStatus get(int channel, TunProgDataTag& record);
    // Adds entries; a channel number already in use is refused
    // (ExitStatus::Refused, naming it).
    ExitStatus add(std::span<const TunProgDataTag> entries);
    // Makes entries the whole list in one call, loaded or not (the old list
    // is never read); replaced gets how many entries the list or the store
    // had, -1 when that is unknown.
    ExitStatus replaceWhole(std::span<const TunProgDataTag> entries, int& replaced);
    // Where and why the last load failed: the store's path, its line (0
    // for none) and the reason. False when the library cannot say.
    bool storeError(std::string& path, int& line, std::string& reason) const;
    // Gives the entries channels[i] the numbers newChannels[i] (0: deletes
    // it) in one step; nothing changes when it fails (a number taken twice
    // is ExitStatus::Refused).
    ExitStatus renumber(std::span<const int> channels, std::span<const int> newChannels);
    // Writes the list to the store atomically. Refused after a failed change.
    ExitStatus save();

    // Opens the board, loads the list and appends every entry, in channel
    // order, to list; the board is closed again on return, so that what the
    // caller does next (writing to a pipe, say) never holds the board. The
    // same codes as open() and readList().
    static ExitStatus readStore(const ToolContext& ctx, std::vector<TunProgDataTag>& list);
    // The same, with storePath the store's resolved path (storePath()).
    static ExitStatus readStore(const ToolContext& ctx, std::vector<TunProgDataTag>& list, std::string& storePath);

    // The store's path as the open board resolved it (DVB_GetStorePath);
    // "" when the board is not open or the library cannot say.
    std::string storePath() const;

    // The number of entries.
    int count() const noexcept;

    // The text for a board library code: "another program has the board
    // open (code 3)".
    static std::string describe(DVBErrReturn code);

    // After a save or restore that returned code (through the board still
    // open): its note (DVB_GetSaveNote) told once. A store saved without
    // its backup is a warning and Ok; a full disk names itself with the hint
    // to prune backups; a backup that had to be made and could not says so.
    // The failure message starts with doing.
    static ExitStatus reportSave(const ToolContext& ctx, DVBErrReturn code, std::string_view doing);
    // A failed DVB_OpenBoard or DVB_OpenBoardForReading told: "cannot open
    // the board: ...", ExitStatus::Busy for code 3, else StoreFailed.
    static ExitStatus reportOpen(const ToolContext& ctx, DVBErrReturn code);

private:
    ExitStatus failed(DVBErrReturn code, std::string_view doing);

    const ToolContext& m_ctx;
    bool m_open = false;
    bool m_changeFailed = false;
    Access m_access = Access::Read;
};
