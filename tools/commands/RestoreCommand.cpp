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
    "store it replaces as the newest backup. A backup that is not a valid\n"
    "store is refused and nothing changes.\n",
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

    const DVBErrReturn opened = DVB_OpenBoard(nullptr);
    if (opened != DVB_OK)
        return ctx.fail(opened == DVB_ERR_BUSY ? ExitStatus::Busy : ExitStatus::StoreFailed,
            "cannot open the board: " + BoardSession::describe(opened));
    const DVBErrReturn code = DVB_RestoreDBBackup(*number);
    int count = 0;
    if (code == DVB_OK)
        DVB_GetDBProgCount(&count, nullptr);
    DVB_CloseBoard(nullptr);

    const std::string which = "backup " + std::to_string(*number);
    switch (code) {
    case DVB_OK:
        break;
    case DVB_ERR_NO_SUCH_BACKUP:
        return ctx.fail(ExitStatus::Refused, "there is no " + which);
    case DVB_ERR_STORE_UNREADABLE:
    case DVB_ERR_STORE_MALFORMED:
    case DVB_ERR_STORE_TOO_LARGE:
        return ctx.fail(ExitStatus::Refused, which + " cannot be restored: " + BoardSession::describe(code));
    default:
        return ctx.fail(ExitStatus::StoreFailed, which + " was not restored: " + BoardSession::describe(code));
    }
    ctx.out() << "restored " << which << " (" << count << (count == 1 ? " entry" : " entries") << ")\n";
    return ExitStatus::Ok;
}
