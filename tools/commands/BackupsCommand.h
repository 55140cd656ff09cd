#pragma once
// quorvel-store backups: the store's numbered backups, oldest first, each
// with its number, the time it was saved and its count of entries.

#include "tools/Subcommand.h"

class BackupsCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
