#include "tools/commands/BackupsCommand.h"

#include "board/DvbBoard.h"
#include "tools/BoardSession.h"

#include <ctime>
#include <string>

namespace {

const SubcommandSyntax kSyntax = {
    "backups",
    "backups",
    "list the store's backups with their time and entry count",
    "Lists the numbered backups the board library keeps of the store, oldest\n"
    "first: before each save replaces the store, the old one is kept as\n"
    "<store>.~N~ (the last 10, or DBDVBX_BACKUPS). One line a backup:\n"
    "  N  TIME (local, as the backup was saved)  ENTRIES\n"
    "ENTRIES is \"invalid\" for a backup that is not a valid store. Bring one\n"
    "back with 'quorvel-store restore N'.\n",
    {},
    "",
    0,
    0,
};

std::string localTime(long long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[32];
    if (!::localtime_r(&time, &parts) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts) == 0)
        return "?";
    return text;
}

}  // namespace

const SubcommandSyntax& BackupsCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus BackupsCommand::run(const ParsedArguments& /*line*/, ToolContext& ctx)
{
    // Only open, not load: the backups matter most when the store no
    // longer loads.
    const DVBErrReturn opened = DVB_OpenBoardForReading(nullptr);
    if (opened != DVB_OK)
        return ctx.fail(opened == DVB_ERR_BUSY ? ExitStatus::Busy : ExitStatus::StoreFailed,
            "cannot open the board: " + BoardSession::describe(opened));
    std::vector<std::vector<std::string>> rows;
    int after = 0;
    DVBErrReturn code = DVB_OK;
    while (true) {
        int number = 0;
        long long savedAt = 0;
        int entries = -1;
        code = DVB_GetNextDBBackup(after, &number, &savedAt, &entries);
        if (code != DVB_OK)
            break;
        rows.push_back({std::to_string(number), localTime(savedAt),
            entries < 0 ? std::string("invalid") : std::to_string(entries)});
        after = number;
    }
    DVB_CloseBoard(nullptr);
    if (code != DVB_ERR_NO_SUCH_BACKUP)
        return ctx.fail(ExitStatus::StoreFailed, "cannot list the backups: " + BoardSession::describe(code));
    if (rows.empty()) {
        ctx.out() << "no backups\n";
        return ExitStatus::Ok;
    }
    for (const auto& row : rows)
        ctx.out() << row[0] << "  " << row[1] << "  " << row[2] << '\n';
    return ExitStatus::Ok;
}
