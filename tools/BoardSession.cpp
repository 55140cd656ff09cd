/*
 * Wraps the board library's C calls in a session that opens, reads, changes, saves and closes.
 * Each library code becomes a printed message and an ExitStatus, mostly through failed() and
 * describe(). open() comes first and the destructor closes the board. A failed change sets
 * m_changeFailed, which nothing resets, so save() refuses for the rest of the session. The
 * readStore() functions run a whole session in one call and release the board before they return.
 */
#include "tools/BoardSession.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

BoardSession::~BoardSession()
{
    // Depends on m_open alone, so a board that opened but whose list failed to load is closed too,
    // and one that failed to open is left alone.
    if (m_open)
        DVB_CloseBoard(nullptr);
}

std::string BoardSession::describe(DVBErrReturn code)
{
    std::string_view text;
    switch (code) {
    case DVB_OK:
        text = "no error";
        break;
    case DVB_ERR_NOT_OPEN:
        text = "the board is not open";
        break;
    case DVB_ERR_ALREADY_OPEN:
        text = "the board is open already";
        break;
    case DVB_ERR_BUSY:
        text = "board busy: another program (the editor?) has the board open";
        break;
    case DVB_ERR_NOT_LOADED:
        text = "the program list has not been loaded";
        break;
    case DVB_ERR_NO_SUCH_CHANNEL:
        text = "no entry has that channel number";
        break;
    case DVB_ERR_CHANNEL_IN_USE:
        text = "an entry with that channel number exists";
        break;
    case DVB_ERR_BAD_CHANNEL:
        text = "channel numbers start at 1";
        break;
    case DVB_ERR_BAD_SIZE:
        text = "the record size is not 68";
        break;
    case DVB_ERR_BAD_ARGUMENT:
        text = "a required pointer is null";
        break;
    case DVB_ERR_STORE_UNREADABLE:
        text = "the store exists but cannot be read";
        break;
    case DVB_ERR_STORE_MALFORMED:
        text = "the store's contents are not a valid list";
        break;
    case DVB_ERR_STORE_NOT_WRITTEN:
        text = "the store could not be written; the old one is intact";
        break;
    case DVB_ERR_STORE_UNAVAILABLE:
        text = "the store's folder or lock file cannot be set up";
        break;
    case DVB_ERR_OUT_OF_MEMORY:
        text = "the board library ran out of memory";
        break;
    case DVB_ERR_STORE_TOO_LARGE:
        text = "the store is larger than 2 GiB";
        break;
    case DVB_ERR_NO_SUCH_BACKUP:
        text = "no backup has that number";
        break;
    // Codes outside the list still show their number in the suffix, so the message remains
    // traceable.
    default:
        text = "unknown error";
        break;
    }
    return std::string(text) + " (code " + std::to_string(static_cast<unsigned>(code)) + ")";
}

// Only a busy board gets its own exit status. Callers that want Refused for a bad channel number
// must test for it before coming here.
ExitStatus BoardSession::failed(DVBErrReturn code, std::string_view doing)
{
    ExitStatus status = code == DVB_ERR_BUSY ? ExitStatus::Busy : ExitStatus::StoreFailed;
    return m_ctx.fail(status, std::string(doing) + ": " + describe(code));
}

ExitStatus BoardSession::open(Load load, Access access)
{
    const DVBErrReturn opened = access == Access::Write ? DVB_OpenBoard(nullptr) : DVB_OpenBoardForReading(nullptr);
    if (opened != DVB_OK)
        return reportOpen(m_ctx, opened);
    // Set before loading, so that after a failed load the destructor still closes the board and
    // storeError() can still ask for the path.
    m_open = true;
    m_access = access;
    if (load == Load::No)
        return ExitStatus::Ok;
    if (DVBErrReturn code = DVB_LoadDBProgData(); code != DVB_OK)
        return failed(code, "cannot load the store");
    return ExitStatus::Ok;
}

// Appends behind what list already holds. With 2 entries present and 5 in the store, list grows to
// 7, the library fills from index 2, and the final resize trims to the number really filled.
ExitStatus BoardSession::readList(std::vector<TunProgDataTag>& list, Names names)
{
    const std::size_t before = list.size();
    list.resize(before + static_cast<std::size_t>(count()));
    int size = kTunProgDataSize;
    int filled = 0;
    const DVBErrReturn code = DVB_GetDBProgDataList(0, size, list.data() + before,
        static_cast<int>(list.size() - before), &filled, names == Names::Read ? TRUE : FALSE);
    if (code != DVB_OK) {
        // Drops the blank slots, so the caller's earlier entries are all that remains after a
        // failure.
        list.resize(before);
        return failed(code, "cannot read the list");
    }
    list.resize(before + static_cast<std::size_t>(filled));
    return ExitStatus::Ok;
}

// To walk the whole list, pass the last entry's channel as the next after. With channels 1, 4 and
// 9 and most 2, the calls use after 0, 4 and 9 and give 1 and 4, then 9, then an empty batch.
ExitStatus BoardSession::readBatch(int after, std::size_t most, std::vector<TunProgDataTag>& batch, Names names)
{
    // The library takes its capacity as an int, so a larger most is capped before the cast below.
    // Resizing keeps the records already there, which lets them be reused.
    batch.resize(std::min<std::size_t>(most, std::numeric_limits<int>::max()));
    int size = kTunProgDataSize;
    int filled = 0;
    const DVBErrReturn code = DVB_GetDBProgDataList(after, size, batch.data(), static_cast<int>(batch.size()), &filled,
        names == BoardSession::Names::Read ? TRUE : FALSE);
    if (code != DVB_OK) {
        batch.clear();
        return failed(code, "cannot read the list");
    }
    // Trims the unfilled tail. Without this the last batch would end in stale records from the
    // previous one.
    batch.resize(static_cast<std::size_t>(filled));
    return ExitStatus::Ok;
}

ExitStatus BoardSession::readStore(const ToolContext& ctx, std::vector<TunProgDataTag>& list)
{
    BoardSession session(ctx);
    if (ExitStatus status = session.open(); status != ExitStatus::Ok)
        return status;
    // The list is read before session's destructor runs, so the board is closed by the time the
    // caller has the status.
    return session.readList(list);
}

ExitStatus BoardSession::readStore(const ToolContext& ctx, std::vector<TunProgDataTag>& list, std::string& storePath)
{
    BoardSession session(ctx);
    if (ExitStatus status = session.open(); status != ExitStatus::Ok)
        return status;
    // Fetched while the board is open, and before the list, so the caller has the path even if
    // reading the list fails. When open() fails, storePath is left as it was.
    storePath = session.storePath();
    return session.readList(list);
}

// Asks twice: first with no buffer for the length, then for the text. The length leaves out the
// terminating zero, so a path of 12 characters needs 13 bytes and is cut back to 12 afterwards.
std::string BoardSession::storePath() const
{
    int length = 0;
    if (!m_open || DVB_GetStorePath(nullptr, 0, &length) != DVB_OK)
        return {};
    std::string path(static_cast<std::size_t>(length) + 1, '\0');
    if (DVB_GetStorePath(path.data(), length + 1, nullptr) != DVB_OK)
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

ExitStatus BoardSession::get(int channel, TunProgDataTag& record)
{
    int size = kTunProgDataSize;
    // An absent channel is reported as StoreFailed here, because failed() singles out only the
    // busy code.
    if (const DVBErrReturn code = DVB_GetDBProgData(channel, size, &record); code != DVB_OK)
        return failed(code, "cannot read channel " + std::to_string(channel));
    return ExitStatus::Ok;
}

ExitStatus BoardSession::add(std::span<const TunProgDataTag> entries)
{
    // One call for the lot, all or nothing; the library has the records'
    // numbers checked already by the caller, so a refusal is rare.
    const DVBErrReturn code = DVB_SetDBProgDataList(kTunProgDataSize, entries.data(), static_cast<int>(entries.size()));
    if (code == DVB_OK)
        return ExitStatus::Ok;
    // Set on every failure, whatever the code, so a caller that ignores the returned status still
    // cannot save a list that lacks these entries.
    m_changeFailed = true;
    const std::string what = "cannot add " + std::to_string(entries.size()) + " entries";
    // A clash or an invalid number is the input's fault and gives Refused. Other codes go through
    // failed() as board or store trouble.
    if (code == DVB_ERR_CHANNEL_IN_USE || code == DVB_ERR_BAD_CHANNEL)
        return m_ctx.fail(ExitStatus::Refused, what + ": " + describe(code) + "; nothing was saved");
    return failed(code, what);
}

ExitStatus BoardSession::replaceWhole(std::span<const TunProgDataTag> entries, int& replaced)
{
    // Preset to unknown, so the caller does not read an old value if the library fails before
    // storing a count.
    replaced = -1;
    const DVBErrReturn code
        = DVB_ReplaceDBProgData(kTunProgDataSize, entries.data(), static_cast<int>(entries.size()), &replaced);
    if (code == DVB_OK)
        return ExitStatus::Ok;
    m_changeFailed = true;
    if (code == DVB_ERR_CHANNEL_IN_USE || code == DVB_ERR_BAD_CHANNEL)
        return m_ctx.fail(ExitStatus::Refused, "cannot replace the list: " + describe(code) + "; nothing was saved");
    return failed(code, "cannot replace the list");
}

// Needs the board open, since storePath() is empty otherwise. path is overwritten even when the
// answer is false, and an empty reason counts as no answer.
bool BoardSession::storeError(std::string& path, int& line, std::string& reason) const
{
    path = storePath();
    std::array<char, 256> text{};
    if (path.empty() || DVB_GetStoreError(&line, text.data(), static_cast<int>(text.size())) != DVB_OK
        || text[0] == '\0')
        return false;
    reason = text.data();
    return true;
}

ExitStatus BoardSession::renumber(std::span<const int> channels, std::span<const int> newChannels)
{
    // Only the size of channels is passed, so newChannels must have at least as many elements or
    // the library would read past its end.
    DVBErrReturn code = DVB_RenumberDBProgData(static_cast<int>(channels.size()), channels.data(), newChannels.data());
    if (code == DVB_OK)
        return ExitStatus::Ok;
    m_changeFailed = true;
    // Unlike add(), a missing channel is also a refusal here, because renumbering names entries
    // that must already exist.
    if (code == DVB_ERR_CHANNEL_IN_USE || code == DVB_ERR_BAD_CHANNEL || code == DVB_ERR_NO_SUCH_CHANNEL)
        return m_ctx.fail(ExitStatus::Refused, "cannot renumber the list: " + describe(code) + "; nothing was saved");
    return failed(code, "cannot renumber the list");
}

// Both refusals come before the library is called, so the store is not touched. m_access starts as
// Read and changes only after a successful open, so a session that was never opened is refused as
// well.
ExitStatus BoardSession::save()
{
    if (m_changeFailed)
        return m_ctx.fail(ExitStatus::Refused, "a change failed; nothing was saved");
    if (m_access == Access::Read)
        return m_ctx.fail(ExitStatus::StoreFailed, "internal error: the board was opened for reading only");
    return reportSave(m_ctx, DVB_SaveDBProgData(), "cannot save the store");
}

// Static, as is reportSave(), so that code which calls the library without a session can print the
// same messages.
ExitStatus BoardSession::reportOpen(const ToolContext& ctx, DVBErrReturn code)
{
    // Only an open finds the store path naming a device, FIFO or folder.
    const std::string why
        = code == DVB_ERR_STORE_UNREADABLE ? "the store is not a regular file (code 10)" : describe(code);
    return ctx.fail(code == DVB_ERR_BUSY ? ExitStatus::Busy : ExitStatus::StoreFailed, "cannot open the board: " + why);
}

// Call it while the board is still open and right after the save or restore, because the note
// describes that operation.
ExitStatus BoardSession::reportSave(const ToolContext& ctx, DVBErrReturn code, std::string_view doing)
{
    int note = DVB_NOTE_NONE;
    std::array<char, 512> reason{};
    if (DVB_GetSaveNote(&note, reason.data(), static_cast<int>(reason.size())) != DVB_OK)
        note = DVB_NOTE_NONE;
    const std::string why(reason.data());
    if (code == DVB_OK) {
        // The entries did reach the store, so a missing backup is a warning and the command still
        // succeeds.
        if (note == DVB_NOTE_NO_BACKUP)
            ctx.warn(why);
        return ExitStatus::Ok;
    }
    const std::string codeText = " (code " + std::to_string(static_cast<unsigned>(code)) + ")";
    // For these two notes the library's own reason replaces describe()'s general text, and the
    // code is appended by hand to keep the same form.
    switch (note) {
    case DVB_NOTE_NO_SPACE:
        return ctx.fail(ExitStatus::StoreFailed,
            std::string(doing) + ": " + why + codeText
                + "; the old store is intact; backups can be removed with 'quorvel-store backups --prune N'");
    case DVB_NOTE_BACKUP_REQUIRED:
        return ctx.fail(ExitStatus::StoreFailed, std::string(doing) + ": " + why + codeText + "; nothing was changed");
    default:
        break;
    }
    return ctx.fail(
        code == DVB_ERR_BUSY ? ExitStatus::Busy : ExitStatus::StoreFailed, std::string(doing) + ": " + describe(code));
}

int BoardSession::count() const noexcept
{
    // Starts at 0 and the call's result is ignored, so if the library stores no count the list is
    // taken as empty.
    int entries = 0;
    DVB_GetDBProgCount(&entries, nullptr);
    return entries;
}
