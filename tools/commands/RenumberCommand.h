#pragma once
// quorvel-store renumber: see the help text in RenumberCommand.cpp, which is
// also its --help.

#include "tools/ReshapeCommand.h"

class RenumberCommand final : public ReshapeCommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;

private:
    ExitStatus readArguments(const ParsedArguments& line, const ToolContext& ctx) override;
    PlanOutcome plan(const std::vector<PlanEntry>& list) override;

    Numbering m_numbering;
};
