#pragma once
// quorvel-store export [--format F] [-o FILE|-]: the store's list as a
// channel file (VDR's channels.conf unless --format says otherwise), on
// standard output or, with -o FILE, written atomically (see AtomicFile).
//
// The whole list is read from the board (which is closed again before
// anything is written), then its text is made in one pass, then written in
// one go: to standard output, or to the file through AtomicFile::write. An
// entry that cannot be written is found before anything is written, so
// then nothing is, and the file keeps its old content.

#include "tools/Subcommand.h"

class ExportCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
