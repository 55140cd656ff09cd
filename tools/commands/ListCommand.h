#pragma once
// quorvel-store list [--tsv]: the store's entries, one a line, in channel
// order: channel, name, system, frequency with its unit, polarisation,
// symbol rate and service id. Aligned columns, or tab-separated with --tsv.

#include "tools/Subcommand.h"

class ListCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
