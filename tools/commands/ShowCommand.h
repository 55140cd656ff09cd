#pragma once
// quorvel-store show CHANNEL: all 24 fields of one entry, one a line, with
// the dialog's labels and the values' meanings ("Modulation: 9 (8PSK)").

#include "tools/Subcommand.h"

class ShowCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const ParsedArguments& line, ToolContext& ctx) override;
};
