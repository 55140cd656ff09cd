#pragma once
// quorvel-store delete: see the help text in DeleteCommand.cpp, which is
// also its --help.

#include "tools/ChannelRange.h"
#include "tools/ReshapeCommand.h"

class DeleteCommand final : public ReshapeCommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;

private:
    ExitStatus readArguments(const ParsedArguments& line, const ToolContext& ctx) override;
    PlanOutcome plan(const std::vector<PlanEntry>& list) override;

    std::vector<ChannelRange> m_ranges;
};
