#pragma once
// quorvel-store backups: the store's numbered backups, oldest first, each
// with its number, the time it was saved and its count of entries, then the
// foreign names of the pattern (another user's files), with a warning when
// backup numbers have run out; creates nothing. --prune N removes all but the
// newest N under the board's lock (--dry-run: lists them only).

#include "tools/Subcommand.h"

class BackupsCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
