/*
 * Replaces the store with a numbered backup through the board library and reports the outcome. run
 * opens the board, attempts the restore and collects what the messages need while the board is
 * still open. It then closes the board and turns the result code into a message and an exit
 * status.
 */
#include "tools/commands/RestoreCommand.h"

#include "board/DvbBoard.h"
#include "tools/BoardSession.h"
#include "tools/ChannelNumber.h"

#include <string>

namespace {

const SubcommandSyntax kSyntax = {
    "restore",
    "restore N",
    "make backup N the store again",
    "Makes backup N (see 'quorvel-store backups') the store again, through the\n"
    "board library: with the board locked, atomically, after keeping the\n"
    "store it replaces as the newest backup, even with DBDVBX_BACKUPS=0 (then\n"
    "as the one backup left). When that backup cannot be made, nothing is\n"
    "restored. A backup that is not a valid store, or a file of another user\n"
    "named as a backup, is refused and nothing changes.\n",
    {},
    "N",
    1,
    1,
    OperandKind::Backup,
};

}  // namespace

const SubcommandSyntax& RestoreCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus RestoreCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    const std::string_view operand = line.operands().front();
    const std::optional<int> number = parseChannelNumber(operand);
    if (!number)
        return ctx.usageError(kSyntax.name, "N must be a backup number from 1 up, not '" + std::string(operand) + "'");

    // The operand is parsed before this, so a bad number never opens the board.
    const DVBErrReturn opened = DVB_OpenBoard(nullptr);
    if (opened != DVB_OK)
        return BoardSession::reportOpen(ctx, opened);
    const DVBErrReturn code = DVB_RestoreDBBackup(*number);
    const std::string which = "backup " + std::to_string(*number);
    int count = 0;
    int foreign = 0;
    unsigned owner = 0;
    ExitStatus saved = ExitStatus::Ok;
    if (code == DVB_OK || code == DVB_ERR_STORE_NOT_WRITTEN)
        saved = BoardSession::reportSave(ctx, code, which + " was not restored");
    if (code == DVB_OK)
        DVB_GetDBProgCount(&count, nullptr);
    // Asks for the next foreign backup after N - 1, which makes N itself the first candidate. For
    // N = 3 the search starts after 2: an answer of 3 means that backup 3 is the foreign one, an
    // answer of 5 that there is no backup 3. If the call fails, foreign goes back to 0, which
    // cannot equal a number from 1 up.
    if (code == DVB_ERR_NO_SUCH_BACKUP && DVB_GetNextDBForeignBackup(*number - 1, &foreign, &owner) != DVB_OK)
        foreign = 0;
    // The entry count and the foreign backup have to be read before this call; the switch below
    // works from the local copies.
    DVB_CloseBoard(nullptr);

    switch (code) {
    case DVB_OK:
        break;
    case DVB_ERR_NO_SUCH_BACKUP:
        if (foreign == *number)
            return ctx.fail(ExitStatus::Refused,
                which + " is not a backup of yours (it belongs to user id " + std::to_string(owner)
                    + ", or is no regular file): it is never restored");
        return ctx.fail(ExitStatus::Refused, "there is no " + which);
    case DVB_ERR_STORE_UNREADABLE:
    case DVB_ERR_STORE_MALFORMED:
    case DVB_ERR_STORE_TOO_LARGE:
        return ctx.fail(ExitStatus::Refused, which + " cannot be restored: " + BoardSession::describe(code));
    // reportSave has already handled this code above, so its status is passed on as it is.
    case DVB_ERR_STORE_NOT_WRITTEN:
        return saved;
    default:
        return ctx.fail(ExitStatus::StoreFailed, which + " was not restored: " + BoardSession::describe(code));
    }
    ctx.out() << "restored " << which << " (" << count << (count == 1 ? " entry" : " entries") << ")\n";
    return ExitStatus::Ok;
}
