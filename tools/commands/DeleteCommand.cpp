/*
 * Turns the channel operands into ranges and leaves the deletion itself to ListEdit::remove, which
 * works out the new numbering from the list it is given. readArguments has to run before plan,
 * because m_ranges is all that passes between them.
 */
#include "tools/commands/DeleteCommand.h"

#include "tools/ListEdit.h"

#include <array>
#include <string>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({kDryRunOption});

const SubcommandSyntax kSyntax = {
    "delete",
    "delete [--dry-run] CHANNEL|FIRST-LAST ...",
    "delete entries by channel number or range",
    "Deletes the entries CHANNEL and every entry in FIRST-LAST (both ends\n"
    "included). The other entries keep their numbers; 'renumber' closes the\n"
    "gaps. A CHANNEL without an entry, or a range without any, is refused and\n"
    "nothing is deleted.\n"
    "  quorvel-store delete 7 20-29\n",
    kOptions,
    "CHANNEL|FIRST-LAST",
    1,
    SIZE_MAX,
    OperandKind::Channel,
};

}  // namespace

const SubcommandSyntax& DeleteCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus DeleteCommand::readArguments(const ParsedArguments& line, const ToolContext& ctx)
{
    // Clearing first keeps the ranges of an earlier call out of this one. A bad operand returns at
    // once, so plan is meant to run only after ExitStatus::Ok.
    m_ranges.clear();
    for (std::string_view operand : line.operands()) {
        std::optional<ChannelRange> range = parseChannelRange(operand);
        if (!range)
            return ctx.usageError(
                kSyntax.name, "'" + std::string(operand) + "' is not a channel (from 1 up) or a range FIRST-LAST");
        m_ranges.push_back(*range);
    }
    return ExitStatus::Ok;
}

PlanOutcome DeleteCommand::plan(const std::vector<PlanEntry>& list)
{
    return ListEdit::remove(list, m_ranges);
}
