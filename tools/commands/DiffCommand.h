#pragma once
// quorvel-store diff [A] [B]: see the help text in DiffCommand.cpp, which
// is also its --help. Its exit statuses are diff's: 0 the same, 1 they
// differ, 2 trouble (a usage error, a list that cannot be read).

#include "tools/Subcommand.h"

class DiffCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
    std::span<const ExitStatusDescription> exitStatuses() const noexcept override;
};
