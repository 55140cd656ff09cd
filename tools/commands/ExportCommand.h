#pragma once
// quorvel-store export [--format F] [-o FILE|-]: the store's list as a
// channel file (VDR's channels.conf unless --format says otherwise), on
// standard output or, with -o FILE, written atomically (see AtomicFile).
//
// To standard output the whole text is made first, so that nothing is
// written when an entry cannot be. To a file the list is read from the board
// a batch at a time and each batch's text goes to the temporary file as soon
// as it is formatted, so that the disk works while the rest is read and
// formatted; an entry that cannot be written leaves the file uncommitted.

#include "tools/Subcommand.h"

class ExportCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
