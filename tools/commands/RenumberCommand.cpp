/*
 * Gives the entries new channel numbers without changing their order. readArguments fills
 * m_numbering from the options, and plan then hands its first number and step to
 * ListEdit::renumber.
 */
#include "tools/commands/RenumberCommand.h"

#include "tools/ListEdit.h"

#include <array>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({kFromOption, kStepOption, kDryRunOption});

const SubcommandSyntax kSyntax = {
    "renumber",
    "renumber [--from N] [--step S] [--dry-run]",
    "number the entries in their order without gaps",
    "Numbers the entries N, N+S, N+2S ... in their current order, closing\n"
    "every gap (N and S are 1 unless given). A last number beyond 2147483647\n"
    "is refused.\n",
    kOptions,
    "",
    0,
    0,
};

}  // namespace

const SubcommandSyntax& RenumberCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus RenumberCommand::readArguments(const ParsedArguments& line, const ToolContext& ctx)
{
    // Back to the defaults first, so that an absent option cannot inherit an earlier value.
    m_numbering = {};
    return readNumbering(line, kSyntax.name, ctx, m_numbering);
}

PlanOutcome RenumberCommand::plan(const std::vector<PlanEntry>& list)
{
    // The empty order keeps the current one: with --from 10 --step 5, three entries become 10, 15
    // and 20.
    return ListEdit::renumber(list, {}, m_numbering.first, m_numbering.step);
}
