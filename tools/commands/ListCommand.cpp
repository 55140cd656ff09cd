#include "tools/commands/ListCommand.h"

#include "tools/BoardSession.h"
#include "tools/EntryText.h"
#include "tools/TextTable.h"

#include <array>
#include <string>
#include <vector>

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
    "--tsv separates them by tabs instead. Names are escaped so that none can\n"
    "steer the terminal: \\t, \\n, \\r, \\\\, \\xHH for other control bytes and\n"
    "bytes that are not UTF-8, \\uHHHH for C1 and bidi control characters.\n"
    "In aligned columns a name wider than 40 columns is cut to 39 and \"…\"\n"
    "added; --tsv keeps every name whole.\n",
    kOptions,
    "",
    0,
    0,
};

// The widest name shown whole in aligned columns; --tsv shows every name whole.
constexpr std::size_t kNameColumns = 40;

// Entries read from the board at a time, and a row's usual length as text.
constexpr std::size_t kBatch = 4096;
constexpr std::size_t kRowBytes = 64;

}  // namespace

const SubcommandSyntax& ListCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus ListCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    TextTable table({
        {"Channel", Align::Right},
        {"Name", Align::Left, kNameColumns},
        {"System", Align::Left},
        {"Frequency", Align::Right},
        {"Pol", Align::Left},
        {"Symbolrate", Align::Right},
        {"Service-ID", Align::Right},
    });
    {
        // The entries come a batch at a time straight into the table, which
        // then holds the only copy of the list, as text; the board is closed
        // before the output, which may block on a pipe.
        BoardSession session(ctx);
        if (ExitStatus status = session.open(); status != ExitStatus::Ok)
            return status;
        table.reserve(static_cast<std::size_t>(session.count()), kRowBytes);
        std::vector<TunProgDataTag> batch;
        std::string name;
        for (int after = 0;;) {
            if (ExitStatus status = session.readBatch(after, kBatch, batch); status != ExitStatus::Ok)
                return status;
            if (batch.empty())
                break;
            for (const TunProgDataTag& entry : batch) {
                name.clear();
                EntryText::appendEscapedName(entry.strName.view(), name);
                table.addRow({
                    std::to_string(entry.nChannel),
                    name,
                    EntryText::systemName(entry.dwStandard),
                    EntryText::frequency(entry),
                    EntryText::polarisation(entry),
                    std::to_string(entry.dwSymbolrate),
                    std::to_string(entry.wServiceID),
                });
            }
            after = batch.back().nChannel;
        }
    }
    if (line.has("tsv"))
        table.printTabSeparated(ctx.out());
    else
        table.printAligned(ctx.out());
    return ExitStatus::Ok;
}
