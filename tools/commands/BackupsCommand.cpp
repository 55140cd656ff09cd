/*
 * Lists the store's numbered backups or prunes them down to the newest N. run checks the options
 * and opens the board, for reading unless something will be removed, then hands over to list or
 * prune. Both collect the backups through readBackups, close the board themselves and print only
 * afterwards, so run must not close it again once it has handed over.
 */
#include "tools/commands/BackupsCommand.h"

#include "board/DvbBoard.h"
#include "platform/base/DecimalText.h"
#include "tools/BoardSession.h"

#include <array>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({
    {"prune", 0, OptionValue::Required, "N", "keep the newest N backups, remove the older ones"},
    {"dry-run", 0, OptionValue::None, "", "with --prune: say which backups would go, remove nothing"},
});

const SubcommandSyntax kSyntax = {
    "backups",
    "backups [--prune N [--dry-run]]",
    "list the store's backups with their time and entry count, or prune them",
    "Lists the numbered backups the board library keeps of the store, oldest\n"
    "first: before each save replaces the store, the old one is kept as\n"
    "<store>.~N~ (the last 10, or DBDVBX_BACKUPS). One line a backup:\n"
    "  N  TIME (local, as the backup was saved)  ENTRIES\n"
    "ENTRIES is \"invalid\" for a backup that is not a valid store. A file of\n"
    "that name that belongs to another user (not root), or is no regular\n"
    "file, is listed as \"N  foreign (user id U), ignored\": it is never read,\n"
    "restored or removed. Bring a backup back with 'quorvel-store restore N'.\n"
    "\n"
    "--prune N keeps the newest N backups and removes the older ones, with\n"
    "the board locked (foreign files stay); --dry-run only lists them.\n",
    kOptions,
    "",
    0,
    0,
};

// Gives "?" when the time cannot be converted or the text does not fit, so one odd timestamp does
// not stop the listing.
std::string localTime(long long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[32];
    if (!::localtime_r(&time, &parts) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts) == 0)
        return "?";
    return text;
}

struct Backup {
    int number = 0;
    long long savedAt = 0;
    // Below 0 is printed as "invalid" by list; 0 is a valid store without entries.
    int entries = -1;
};

// Walks the backups by asking each time for the one after the last number seen, starting from 0.
// Coming to the end is reported by the library as DVB_ERR_NO_SUCH_BACKUP, which is turned into
// DVB_OK here, so an empty list is a success. With any other code, backups still holds those read
// before the failure.
DVBErrReturn readBackups(std::vector<Backup>& backups)
{
    DVBErrReturn code = DVB_OK;
    for (int after = 0;;) {
        Backup backup;
        code = DVB_GetNextDBBackup(after, &backup.number, &backup.savedAt, &backup.entries);
        if (code != DVB_OK)
            break;
        backups.push_back(backup);
        after = backup.number;
    }
    return code == DVB_ERR_NO_SUCH_BACKUP ? DVB_OK : code;
}

ExitStatus list(ToolContext& ctx)
{
    std::vector<Backup> backups;
    const DVBErrReturn code = readBackups(backups);
    std::vector<std::string> foreign;
    // The walk goes upwards, so the last backup has the highest number; foreign files may raise it
    // further below.
    int highest = backups.empty() ? 0 : backups.back().number;
    int number = 0;
    unsigned owner = 0;
    // Foreign files have a numbering walk of their own, skipped when the first walk failed.
    for (int after = 0; code == DVB_OK && DVB_GetNextDBForeignBackup(after, &number, &owner) == DVB_OK;) {
        foreign.push_back(std::to_string(number) + "  foreign (user id " + std::to_string(owner) + "), ignored");
        highest = std::max(highest, number);
        after = number;
    }
    // Everything to print has been copied by now, so one close serves both the failure and the
    // normal path.
    DVB_CloseBoard(nullptr);
    if (code != DVB_OK)
        return ctx.fail(ExitStatus::StoreFailed, "cannot list the backups: " + BoardSession::describe(code));
    if (backups.empty() && foreign.empty())
        ctx.out() << "no backups\n";
    for (const Backup& backup : backups)
        ctx.out() << backup.number << "  " << localTime(backup.savedAt) << "  "
                  << (backup.entries < 0 ? std::string("invalid") : std::to_string(backup.entries)) << '\n';
    for (const std::string& line : foreign)
        ctx.out() << line << '\n';
    // Foreign files count here too: a number is taken whoever owns the file.
    if (highest == INT_MAX)
        ctx.warn("backup numbers have run out: a file numbered " + std::to_string(INT_MAX)
            + " is beside the store, and no save makes a backup until it is removed");
    return ExitStatus::Ok;
}

ExitStatus prune(int keep, bool dryRun, ToolContext& ctx)
{
    std::vector<Backup> backups;
    DVBErrReturn code = readBackups(backups);
    // The comparison comes first because the subtraction is unsigned: 12 backups with keep 10 give
    // 2, while 3 with keep 10 must give 0 and not wrap to a huge count.
    const std::size_t going
        = backups.size() > static_cast<std::size_t>(keep) ? backups.size() - static_cast<std::size_t>(keep) : 0;
    int removed = 0;
    if (code == DVB_OK && !dryRun)
        code = DVB_PruneDBBackups(keep, &removed);
    else if (code == DVB_OK)
        removed = static_cast<int>(going);
    DVB_CloseBoard(nullptr);
    // The oldest are at the front, so the first removed elements are the ones that went. They are
    // printed before the code is looked at, so that a prune that fails midway still names what it
    // removed. The bound going keeps the index inside backups.
    for (std::size_t i = 0; i < static_cast<std::size_t>(removed) && i < going; ++i)
        ctx.out() << (dryRun ? "would remove backup " : "removed backup ") << backups[i].number << '\n';
    if (code != DVB_OK)
        return ctx.fail(ExitStatus::StoreFailed, "cannot remove the backups: " + BoardSession::describe(code));
    if (going == 0)
        ctx.out() << "no backup to remove (" << backups.size() << " kept)\n";
    return ExitStatus::Ok;
}

}  // namespace

const SubcommandSyntax& BackupsCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus BackupsCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    const bool dryRun = line.has("dry-run");
    const std::optional<std::string_view> keepText = line.value("prune");
    if (dryRun && !keepText)
        return ctx.usageError(kSyntax.name, "--dry-run goes with --prune N");
    std::optional<long long> keep;
    if (keepText) {
        // The upper bound is INT_MAX because the number is narrowed to int for prune.
        keep = parseDecimal(*keepText, 0, INT_MAX);
        if (!keep)
            return ctx.usageError(
                kSyntax.name, "N must be how many backups to keep, from 0 up, not '" + std::string(*keepText) + "'");
    }
    // Listing only opens, not loads (the backups matter most when the store
    // no longer loads), and for reading: a listing creates nothing. A prune
    // takes the lock, so no save makes a backup meanwhile.
    const bool removing = keep && !dryRun;
    const DVBErrReturn opened = removing ? DVB_OpenBoard(nullptr) : DVB_OpenBoardForReading(nullptr);
    if (opened != DVB_OK)
        return BoardSession::reportOpen(ctx, opened);
    // Tests whether a number was given, not its value: --prune 0 goes on and keeps no backup.
    if (!keep)
        return list(ctx);
    return prune(static_cast<int>(*keep), dryRun, ctx);
}
