/*
 * Declares the sort subcommand, which keeps its key, direction and numbering in members that
 * readArguments sets and plan reads later.
 */
#pragma once
// quorvel-store sort: see the help text in SortCommand.cpp, which is
// also its --help.

#include "tools/ListSort.h"
#include "tools/ReshapeCommand.h"

class SortCommand final : public ReshapeCommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    std::span<const ExitStatusDescription> exitStatuses() const noexcept override;

private:
    ExitStatus readArguments(const ParsedArguments& line, const ToolContext& ctx) override;
    PlanOutcome plan(const std::vector<PlanEntry>& list) override;
    // Depends on m_key, so the answer is settled only once readArguments has run.
    bool plansByName() const noexcept override { return m_key == SortKey::Name; }

    SortKey m_key = SortKey::Name;
    SortDirection m_direction = SortDirection::Ascending;
    Numbering m_numbering;
};
