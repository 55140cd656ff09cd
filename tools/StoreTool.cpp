/*
 * Dispatches one command line: the first word selects a built-in answer (help, version,
 * completion) or a subcommand from the list made at construction. For a subcommand the remaining
 * words are parsed against its own syntax, its help request and operand count are dealt with, and
 * only then does it run. Help texts are built from the same syntax records that drive the parsing.
 * Results are returned as an ExitStatus, and an allocation failure anywhere below run() is turned
 * into one too.
 */
#include "tools/StoreTool.h"

#include "tools/CompletionScript.h"
#include "tools/SubcommandTable.h"

#include <algorithm>
#include <new>
#include <string>

#ifndef QUORVEL_VERSION
// Used when the build defines no version; --version then prints "quorvel-store unknown".
#define QUORVEL_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kOverview = "Lists, shows, checks, imports and exports the program list of the board\n"
                                       "library's store (the list the Quorvel editor edits), and converts it from\n"
                                       "and to the channel files of VDR (channels.conf), the dvbv5 tools and\n"
                                       "szap/czap/tzap. It reaches the store only through the board library, so\n"
                                       "while the editor has the board open it reports \"board busy\".\n";

// Without a second argument it lists the command's common statuses; a subcommand's help passes its
// own list instead.
void printExitStatuses(ToolContext& ctx, std::span<const ExitStatusDescription> statuses = exitStatusDescriptions())
{
    ctx.out() << "\nExit status:\n";
    for (const auto& [status, meaning] : statuses)
        ctx.out() << "  " << exitCode(status) << "  " << meaning << '\n';
}

std::string optionLabel(const OptionSyntax& option)
{
    // Four spaces take the place of "-o, ", so the long names line up whether or not an option has
    // a short one: "-o, --out FILE" above "    --dry-run".
    std::string label = option.shortName != 0 ? std::string("-") + option.shortName + ", " : std::string("    ");
    label += "--";
    label += option.longName;
    if (option.value == OptionValue::Required) {
        label += ' ';
        label += option.valueName;
    }
    return label;
}

// "--completion bash|zsh": the shell completion script, for the build to
// install. Not in --help, which is about the subcommands.
ExitStatus printCompletion(
    std::span<const std::string_view> args, std::span<const std::unique_ptr<Subcommand>> subcommands, ToolContext& ctx)
{
    // No shell, more than one, or a name shellFromName does not know all end in the same usage
    // error.
    std::optional<Shell> shell = args.size() == 1 ? shellFromName(args[0]) : std::nullopt;
    if (!shell)
        return ctx.usageError("", "--completion takes one shell: bash or zsh");
    ctx.out() << completionScript(*shell, subcommands);
    return ExitStatus::Ok;
}

}  // namespace

StoreTool::StoreTool() : m_subcommands(makeSubcommands()) {}

// The pointer is null when no name matches; otherwise the object still belongs to m_subcommands,
// so callers must not delete it.
Subcommand* StoreTool::find(std::string_view name) const noexcept
{
    auto found = std::ranges::find(m_subcommands, name, [](const auto& command) { return command->syntax().name; });
    return found == m_subcommands.end() ? nullptr : found->get();
}

void StoreTool::printHelp(ToolContext& ctx) const
{
    ctx.out() << "usage: quorvel-store SUBCOMMAND [OPTIONS] [ARGUMENTS]\n"
                 "       quorvel-store --help | --version\n\n"
              << kOverview << "\nSubcommands:\n";
    // The longest name sets the column. Since width is at least every name's size, the unsigned
    // subtraction below cannot wrap; with a width of 10, "sort" is followed by 10 - 4 + 2 = 8
    // spaces.
    std::size_t width = 0;
    for (const auto& command : m_subcommands)
        width = std::max(width, command->syntax().name.size());
    for (const auto& command : m_subcommands) {
        const SubcommandSyntax& syntax = command->syntax();
        ctx.out() << "  " << syntax.name << std::string(width - syntax.name.size() + 2, ' ') << syntax.summary << '\n';
    }
    ctx.out() << "\n'quorvel-store SUBCOMMAND --help' describes one subcommand.\n"
                 "\nThe store: $DBDVBX_STORE when set, else $XDG_DATA_HOME/quorvel/programs.tsv,\n"
                 "else ~/.local/share/quorvel/programs.tsv.\n";
    printExitStatuses(ctx);
}

void StoreTool::printSubcommandHelp(const Subcommand& command, ToolContext& ctx)
{
    const SubcommandSyntax& syntax = command.syntax();
    ctx.out() << "usage: quorvel-store " << syntax.synopsis << "\n\n" << syntax.description << "\nOptions:\n";
    // Starts from the -h line, which is printed for every subcommand but is not among
    // syntax.options, so the column is wide enough for it even when there are no other options.
    std::size_t width = std::string_view("-h, --help").size();
    for (const OptionSyntax& option : syntax.options)
        width = std::max(width, optionLabel(option).size());
    for (const OptionSyntax& option : syntax.options) {
        std::string label = optionLabel(option);
        ctx.out() << "  " << label << std::string(width - label.size() + 2, ' ') << option.help << '\n';
    }
    // The 10 is the length of "-h, --help", the same text that width starts from; the two have to
    // change together.
    ctx.out() << "  -h, --help" << std::string(width - 10 + 2, ' ') << "show this help and exit\n";
    printExitStatuses(ctx, command.exitStatuses());
}

ExitStatus StoreTool::run(std::span<const std::string_view> args, ToolContext& ctx)
{
    try {
        if (args.empty())
            return ctx.usageError("", "missing subcommand");
        // The command's own options count only as the first word; anything after a subcommand's
        // name is left to that subcommand's parser.
        std::string_view first = args.front();
        if (first == "--help" || first == "-h") {
            printHelp(ctx);
            return ExitStatus::Ok;
        }
        if (first == "--version" || first == "-V") {
            ctx.out() << "quorvel-store " << QUORVEL_VERSION << '\n';
            return ExitStatus::Ok;
        }
        if (first == "--completion")
            return printCompletion(args.subspan(1), m_subcommands, ctx);
        // Tested before find(), so a subcommand named "help" could never be reached.
        if (first == "help") {
            if (args.size() == 1) {
                printHelp(ctx);
                return ExitStatus::Ok;
            }
            if (args.size() > 2)
                return ctx.usageError("", "help takes one subcommand");
            Subcommand* command = find(args[1]);
            if (command == nullptr)
                return ctx.usageError("", "unknown subcommand '" + std::string(args[1]) + "'");
            printSubcommandHelp(*command, ctx);
            return ExitStatus::Ok;
        }
        // Comes after the known options, so whatever still starts with a dash is reported as an
        // option rather than as an unknown subcommand.
        if (first.starts_with('-'))
            return ctx.usageError("", "unknown option " + std::string(first));
        Subcommand* command = find(first);
        if (command == nullptr)
            return ctx.usageError("", "unknown subcommand '" + std::string(first) + "'");
        return runSubcommand(*command, args.subspan(1), ctx);
    } catch (const std::bad_alloc&) {
        // Catches what the subcommands let through as well, since they run inside this try block.
        return ctx.fail(ExitStatus::Refused, "out of memory; nothing was changed");
    }
}

ExitStatus StoreTool::runSubcommand(Subcommand& command, std::span<const std::string_view> args, ToolContext& ctx)
{
    const SubcommandSyntax& syntax = command.syntax();
    std::string error;
    // error is read only when parsing gives no result.
    std::optional<ParsedArguments> parsed = ParsedArguments::parse(args, syntax.options, error);
    if (!parsed)
        return ctx.usageError(syntax.name, error);
    const ParsedArguments& line = *parsed;
    // Answered before the operands are counted, so that --help works without the operands the
    // subcommand otherwise requires.
    if (line.helpAsked()) {
        printSubcommandHelp(command, ctx);
        return ExitStatus::Ok;
    }
    const std::size_t count = line.operands().size();
    if (count < syntax.minOperands)
        return ctx.usageError(syntax.name, "missing " + std::string(syntax.operandName));
    // Operands are indexed from 0, so the one at maxOperands is the first too many: with a maximum
    // of 1 and the operands "a b c", the message names "b". The index is valid because count is
    // larger.
    if (count > syntax.maxOperands)
        return ctx.usageError(
            syntax.name, "unexpected argument '" + std::string(line.operands()[syntax.maxOperands]) + "'");
    return command.run(line, ctx);
}
