#pragma once
// quorvel-store duplicates: see the help text in DuplicatesCommand.cpp, which is
// also its --help.

#include "tools/ReshapeCommand.h"

class DuplicatesCommand final : public ReshapeCommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;

private:
    ExitStatus readArguments(const ParsedArguments& line, const ToolContext& ctx) override;
    PlanOutcome plan(const std::vector<PlanEntry>& list) override;
    ExitStatus completeFindings(BoardSession& session) override;
    void printFindings(std::ostream& out) const override;
    bool mayChange() const noexcept override { return m_remove; }

    bool m_remove = false;
    std::vector<std::vector<PlanEntry>> m_groups;  // copies of the duplicates, for the findings
};
