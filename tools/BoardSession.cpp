#include "tools/BoardSession.h"

#include <string>
#include <utility>

BoardSession::~BoardSession()
{
    if (m_open)
        DVB_CloseBoard(nullptr);
}

std::string BoardSession::describe(DVBErrReturn code)
{
    std::string_view text;
    switch (code) {
    case DVB_OK: text = "no error"; break;
    case DVB_ERR_NOT_OPEN: text = "the board is not open"; break;
    case DVB_ERR_ALREADY_OPEN: text = "the board is open already"; break;
    case DVB_ERR_BUSY: text = "board busy: another program (the editor?) has the board open"; break;
    case DVB_ERR_NOT_LOADED: text = "the program list has not been loaded"; break;
    case DVB_ERR_NO_SUCH_CHANNEL: text = "no entry has that channel number"; break;
    case DVB_ERR_CHANNEL_IN_USE: text = "an entry with that channel number exists"; break;
    case DVB_ERR_BAD_CHANNEL: text = "channel numbers start at 1"; break;
    case DVB_ERR_BAD_SIZE: text = "the record size is not 68"; break;
    case DVB_ERR_BAD_ARGUMENT: text = "a required pointer is null"; break;
    case DVB_ERR_STORE_UNREADABLE: text = "the store exists but cannot be read"; break;
    case DVB_ERR_STORE_MALFORMED: text = "the store's contents are not a valid list"; break;
    case DVB_ERR_STORE_NOT_WRITTEN: text = "the store could not be written; the old one is intact"; break;
    case DVB_ERR_STORE_UNAVAILABLE: text = "the store's folder or lock file cannot be set up"; break;
    case DVB_ERR_OUT_OF_MEMORY: text = "the board library ran out of memory"; break;
    case DVB_ERR_STORE_TOO_LARGE: text = "the store is larger than 2 GiB"; break;
    case DVB_ERR_NO_SUCH_BACKUP: text = "no backup has that number"; break;
    default: text = "unknown error"; break;
    }
    return std::string(text) + " (code " + std::to_string(static_cast<unsigned>(code)) + ")";
}

ExitStatus BoardSession::failed(DVBErrReturn code, std::string_view doing)
{
    ExitStatus status = code == DVB_ERR_BUSY ? ExitStatus::Busy : ExitStatus::StoreFailed;
    return m_ctx.fail(status, std::string(doing) + ": " + describe(code));
}

ExitStatus BoardSession::open()
{
    if (DVBErrReturn code = DVB_OpenBoard(nullptr); code != DVB_OK)
        return failed(code, "cannot open the board");
    m_open = true;
    if (DVBErrReturn code = DVB_LoadDBProgData(); code != DVB_OK)
        return failed(code, "cannot load the store");
    return ExitStatus::Ok;
}

ExitStatus BoardSession::readList(std::vector<TunProgDataTag>& list)
{
    list.reserve(list.size() + static_cast<std::size_t>(count()));
    TunProgDataTag record;
    int size = kTunProgDataSize;
    int after = 0;
    for (;;) {
        DVBErrReturn code = DVB_GetNextDBProgData(after, size, &record);
        if (code == DVB_ERR_NO_SUCH_CHANNEL)
            return ExitStatus::Ok;
        if (code != DVB_OK)
            return failed(code, "cannot read the list");
        after = record.nChannel;
        list.push_back(std::move(record));  // no copy of the name; the next call fills record anew
    }
}

ExitStatus BoardSession::replaceList(std::span<const TunProgDataTag> entries)
{
    if (DVBErrReturn code = DVB_ClearDBProgData(); code != DVB_OK) {
        m_changeFailed = true;
        return failed(code, "cannot empty the list");
    }
    return add(entries);
}

ExitStatus BoardSession::add(std::span<const TunProgDataTag> entries)
{
    for (const TunProgDataTag& entry : entries) {
        // The call takes a non-const reference but never writes the record;
        // a copy per entry would cost a name copy each.
        DVBErrReturn code = DVB_SetDBProgData(kTunProgDataSize, const_cast<TunProgDataTag&>(entry));
        if (code == DVB_OK)
            continue;
        m_changeFailed = true;
        std::string what = "cannot add channel " + std::to_string(entry.nChannel);
        if (code == DVB_ERR_CHANNEL_IN_USE || code == DVB_ERR_BAD_CHANNEL)
            return m_ctx.fail(ExitStatus::Refused, what + ": " + describe(code) + "; nothing was saved");
        return failed(code, what);
    }
    return ExitStatus::Ok;
}

ExitStatus BoardSession::save()
{
    if (m_changeFailed)
        return m_ctx.fail(ExitStatus::Refused, "a change failed; nothing was saved");
    if (DVBErrReturn code = DVB_SaveDBProgData(); code != DVB_OK)
        return failed(code, "cannot save the store");
    return ExitStatus::Ok;
}

int BoardSession::count() const noexcept
{
    int entries = 0;
    DVB_GetDBProgCount(&entries, nullptr);
    return entries;
}

int BoardSession::highest() const noexcept
{
    int top = 0;
    DVB_GetDBProgCount(nullptr, &top);
    return top;
}
