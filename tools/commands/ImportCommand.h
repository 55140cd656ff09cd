#pragma once
// quorvel-store import [--format F] [--replace | --renumber-from N]
// [--dry-run] FILE|-: a channel file into the store, all or nothing.
//
// Every check comes before the save: a malformed line, a channel number
// twice in the file, or (without --replace) a number already in the list is
// an error naming both entries, and then the store stays byte for byte as it
// was. The loss of what the record cannot hold is reported once, with counts.

#include "tools/Subcommand.h"

class ImportCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
