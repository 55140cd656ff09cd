/*
 * Turns an operand into a list of entries from the store, a numbered backup or a file. fromOperand
 * only classifies the text; read then picks the reader by kind and, for a file, by its first
 * bytes. Backups and files in the store's format are loaded through the board library after a
 * session is opened, while channel files are sorted and checked for duplicate numbers here.
 * Reading a backup also records which one it was, so displayName can say more after read than
 * before.
 */
#include "tools/ListSource.h"

#include "tools/BoardSession.h"
#include "tools/ChannelInput.h"
#include "tools/ChannelNumber.h"

#include <algorithm>
#include <fstream>

namespace {

// The start of the store's header row; no channel file begins with it.
constexpr std::string_view kStoreHeaderStart = "Channel\tName\t";

bool startsLikeStore(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string start(kStoreHeaderStart.size(), '\0');
    // A file that is missing or shorter than the header leaves the stream failed, so the answer is
    // false and read goes on to readChannelFile.
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return in && start == kStoreHeaderStart;
}

}  // namespace

std::optional<ListSource> ListSource::fromOperand(std::string_view operand)
{
    if (operand == "store")
        return store();
    if (operand == "backup")
        return newestBackup();
    if (operand.starts_with("backup:")) {
        // 7 is the length of "backup:". A zero must not get through as a number, since 0 is
        // kNewest.
        std::optional<int> number = parseChannelNumber(operand.substr(7));
        if (!number)
            return std::nullopt;
        return ListSource(Kind::Backup, *number, std::string(operand));
    }
    return ListSource(Kind::File, 0, std::string(operand));
}

std::string ListSource::displayName() const
{
    switch (m_kind) {
    case Kind::Store:
        return "store";
    case Kind::Backup:
        if (m_backup == kNewest)
            return "the newest backup";
        return "backup " + std::to_string(m_backup) + (m_newest ? " (newest)" : "");
    case Kind::File:
        break;
    }
    return m_operand == "-" ? "<stdin>" : m_operand;
}

ExitStatus ListSource::read(
    std::optional<ChannelFormat> forced, const ToolContext& ctx, std::vector<TunProgDataTag>& list)
{
    // Emptied first, so that a reader that fails early does not leave the caller's old entries
    // behind.
    list.clear();
    switch (m_kind) {
    case Kind::Store:
        return BoardSession::readStore(ctx, list);
    case Kind::Backup:
        return readBackup(ctx, list);
    case Kind::File:
        break;
    }
    // Standard input is left out because the look at the header opens its argument as a path. A
    // file with the store's header is read as such even when a format is forced.
    if (m_operand != "-" && startsLikeStore(m_operand))
        return readStoreFormat(ctx, list);
    return readChannelFile(forced, ctx, list);
}

ExitStatus ListSource::readBackup(const ToolContext& ctx, std::vector<TunProgDataTag>& list)
{
    BoardSession session(ctx);
    if (ExitStatus status = session.open(); status != ExitStatus::Ok)
        return status;
    // The numbers are the board library's own, as `backups` lists them and
    // `restore` takes them, so that a diff shows what a restore brings back.
    int newest = 0;
    // number goes in as the place to continue from and is overwritten with the answer, so the last
    // one handed out counts as the newest: 3, 4, 7 leaves 7.
    for (int number = 0; DVB_GetNextDBBackup(number, &number, nullptr, nullptr) == DVB_OK;)
        newest = number;
    if (newest == 0)
        return ctx.fail(ExitStatus::FileFailed, "no backup of the store exists yet (the first save makes one)");
    // Kept in the object, so a second read loads this same backup even if a newer one has been
    // made since.
    if (m_backup == kNewest)
        m_backup = newest;
    // Compared after kNewest is resolved, and set before the load because the failure message
    // below uses displayName.
    m_newest = m_backup == newest;
    switch (const DVBErrReturn code = DVB_LoadDBBackup(m_backup)) {
    case DVB_OK:
        return session.readList(list);
    case DVB_ERR_NO_SUCH_BACKUP:
        return ctx.fail(ExitStatus::FileFailed, "there is no backup " + std::to_string(m_backup));
    default:
        return ctx.fail(ExitStatus::StoreFailed, displayName() + ": " + BoardSession::describe(code));
    }
}

ExitStatus ListSource::readStoreFormat(const ToolContext& ctx, std::vector<TunProgDataTag>& list) const
{
    BoardSession session(ctx);
    if (ExitStatus status = session.open(); status != ExitStatus::Ok)
        return status;
    switch (DVB_LoadDBProgDataFrom(m_operand.c_str())) {
    case DVB_OK:
        break;
    case DVB_ERR_STORE_UNREADABLE:
        return ctx.fail(ExitStatus::FileFailed, m_operand + ": cannot be read");
    case DVB_ERR_STORE_MALFORMED:
        return ctx.fail(ExitStatus::Refused, m_operand + ": not a valid list in the store's format");
    default:
        return ctx.fail(ExitStatus::StoreFailed, m_operand + ": the board library could not read it");
    }
    return session.readList(list);
}

ExitStatus ListSource::readChannelFile(
    std::optional<ChannelFormat> forced, const ToolContext& ctx, std::vector<TunProgDataTag>& list) const
{
    ChannelInput input;
    if (ExitStatus status = readChannelInput(m_operand, forced, ctx, ctx.err(), ErrorLimit::First20, input);
        status != ExitStatus::Ok)
        return status;
    list = std::move(input.result.entries);
    // Sorting also brings equal numbers side by side, so comparing neighbours finds every
    // duplicate: 5, 2, 5 becomes 2, 5, 5. list stays filled when that check refuses it, so callers
    // must go by the status.
    std::ranges::stable_sort(list, {}, &TunProgDataTag::nChannel);
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].nChannel == list[i - 1].nChannel)
            return ctx.fail(
                ExitStatus::Refused, input.name + ": channel " + std::to_string(list[i].nChannel) + " appears twice");
    }
    return ExitStatus::Ok;
}
