/*
 * Turns the two operands of the move subcommand into a plan for the channel list. readArguments
 * must run before plan: it fills m_from, m_to and m_mode, which plan hands to ListEdit::move
 * together with the list. The list itself is taken as const, and the result is returned as a
 * PlanOutcome.
 */
#include "tools/commands/MoveCommand.h"

#include "tools/ChannelNumber.h"

#include <array>
#include <string>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({
    {"shift", 0, OptionValue::None, "", "insert at TO, moving the entries from TO up to the next gap up by one"},
    kDryRunOption,
});

const SubcommandSyntax kSyntax = {
    "move",
    "move [--shift] [--dry-run] FROM TO",
    "give an entry another channel number, or insert it with --shift",
    "Gives the entry FROM the channel number TO. Without --shift, TO must be\n"
    "free: a number in use is refused. With --shift, the entry is inserted at\n"
    "TO: when TO is in use, that entry and the ones after it move up by one,\n"
    "as far as the next free number (the number FROM leaves counts as one).\n"
    "  quorvel-store move --shift 7 1    channel 7 becomes 1, 1 ... 6 become 2 ... 7\n",
    kOptions,
    "FROM TO",
    2,
    2,
    OperandKind::Channel,
};

}  // namespace

const SubcommandSyntax& MoveCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus MoveCommand::readArguments(const ParsedArguments& line, const ToolContext& ctx)
{
    // Pairs operand 0 with m_from and operand 1 with m_to, so that one loop parses both: 'move 7
    // 1' stores 7 and 1. The operands are indexed without a check here, so the loop relies on the
    // operand counts of 2 in kSyntax.
    int* targets[] = {&m_from, &m_to};
    for (std::size_t i = 0; i < 2; ++i) {
        std::string_view operand = line.operands()[i];
        std::optional<int> channel = parseChannelNumber(operand);
        if (!channel)
            return ctx.usageError(kSyntax.name,
                std::string(i == 0 ? "FROM" : "TO") + " must be a channel number from 1 up, not '"
                    + std::string(operand) + "'");
        *targets[i] = *channel;
    }
    m_mode = line.has("shift") ? MoveMode::Shift : MoveMode::ToFreeNumber;
    return ExitStatus::Ok;
}

PlanOutcome MoveCommand::plan(const std::vector<PlanEntry>& list)
{
    return ListEdit::move(list, m_from, m_to, m_mode);
}
