#pragma once
// quorvel-store export [--format F] [-o FILE|-]: the store's list as a
// channel file (VDR's channels.conf unless --format says otherwise), on
// standard output or, with -o FILE, written atomically (see AtomicFile).
//
// Either way the whole text is made first, so that nothing is written when
// an entry cannot be.

#include "tools/Subcommand.h"

class ExportCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
