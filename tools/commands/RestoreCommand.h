#pragma once
// quorvel-store restore N: brings backup N back as the store, through the
// board library (under its lock, atomically; the store it replaces is itself
// backed up first, even with backups off, or nothing is restored). Another
// user's file named as backup N is refused.

#include "tools/Subcommand.h"

class RestoreCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
