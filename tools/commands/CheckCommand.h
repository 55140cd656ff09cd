#pragma once
// quorvel-store check [--format F] [FILE|-]: the store, or a channel file,
// checked. Errors (a store the board library refuses, malformed lines of a
// channel file) make the exit status 1; warnings (see EntryChecks) do not.
// Both are printed on standard output, one a line, as compilers print them:
// "FILE:LINE: message" and "FILE:LINE: warning: message" for a file,
// "channel N: warning: message" for the store; then a summary line.

#include "tools/Subcommand.h"

class CheckCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
