#pragma once
// quorvel-store import [--format F] [--replace | --renumber-from N]
// [--dry-run] FILE|-: a channel file into the store, all or nothing.
//
// Every check comes before the save: a malformed line, a channel number
// twice in the file, or (without --replace) a number already in the list is
// an error naming both entries, and then the store stays byte for byte as it
// was. The loss of what the record cannot hold is reported once, with counts.

#include "tools/ChannelInput.h"
#include "tools/Subcommand.h"

enum class ImportMode {
    Add,       // the file's numbers, each of which must be free
    Replace,   // the file's entries replace the whole list
    Renumber,  // the file's entries numbered from a given number on, each free
};

enum class DryRun { No, Yes };

struct ImportPlan {
    ImportMode mode = ImportMode::Add;
    int renumberFrom = 1;  // for ImportMode::Renumber
    DryRun dryRun = DryRun::No;
};

class ImportCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;

    // The import after the file has been read: checks, changes the list in
    // the board library, saves (unless a dry run) and reports. For benchmarks.
    static ExitStatus importInput(ChannelInput& input, const ImportPlan& plan, ToolContext& ctx);
};
