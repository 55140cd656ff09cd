#include "tools/commands/ListCommand.h"

#include "tools/BoardSession.h"
#include "tools/EntryText.h"
#include "tools/TextTable.h"

#include <array>
#include <string>

namespace {

constexpr std::array kOptions = std::to_array<OptionSyntax>({
    {"tsv", 0, OptionValue::None, "", "tab-separated values with a heading row, for scripts"},
});

const SubcommandSyntax kSyntax = {
    "list",
    "list [--tsv]",
    "list the entries of the store, one a line",
    "Lists the store's entries in channel order, one a line: channel, name,\n"
    "system, frequency (in MHz), polarisation (V, H, or - off satellite),\n"
    "symbol rate (symbols per second) and service id. Columns are aligned;\n"
    "--tsv separates them by tabs instead. Control characters in names are\n"
    "escaped (\\t, \\n, \\\\, \\xHH).\n",
    kOptions,
    "",
    0,
    0,
};

}  // namespace

const SubcommandSyntax& ListCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus ListCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    // readStore closes the board again before the output, which may block on a pipe.
    std::vector<TunProgDataTag> entries;
    if (ExitStatus status = BoardSession::readStore(ctx, entries); status != ExitStatus::Ok)
        return status;

    TextTable table({
        {"Channel", Align::Right},
        {"Name", Align::Left},
        {"System", Align::Left},
        {"Frequency", Align::Right},
        {"Pol", Align::Left},
        {"Symbolrate", Align::Right},
        {"Service-ID", Align::Right},
    });
    table.reserve(entries.size());
    for (const TunProgDataTag& entry : entries) {
        table.addRow({
            std::to_string(entry.nChannel),
            EntryText::escapedName(entry.strName.view()),
            EntryText::systemName(entry.dwStandard),
            EntryText::frequency(entry),
            EntryText::polarisation(entry),
            std::to_string(entry.dwSymbolrate),
            std::to_string(entry.wServiceID),
        });
    }
    if (line.has("tsv"))
        table.printTabSeparated(ctx.out());
    else
        table.printAligned(ctx.out());
    return ExitStatus::Ok;
}
