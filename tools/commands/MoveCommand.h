#pragma once
// quorvel-store move: see the help text in MoveCommand.cpp, which is
// also its --help.

#include "tools/ListEdit.h"
#include "tools/ReshapeCommand.h"

class MoveCommand final : public ReshapeCommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;

private:
    ExitStatus readArguments(const ParsedArguments& line, const ToolContext& ctx) override;
    PlanOutcome plan(const std::vector<PlanEntry>& list) override;

    int m_from = 1;
    int m_to = 1;
    MoveMode m_mode = MoveMode::ToFreeNumber;
};
