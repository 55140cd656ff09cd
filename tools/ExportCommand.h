#pragma once
// quorvel-store export [--format F] [-o FILE|-]: the store's list as a
// channel file (VDR's channels.conf unless --format says otherwise), on
// standard output or, with -o FILE, written atomically (see AtomicFile).

#include "tools/Subcommand.h"

#include "formats/ChannelFile.h"
#include "record/TunProgDataTag.h"

#include <span>
#include <string>

class ExportCommand final : public Subcommand {
public:
    const SubcommandSyntax& syntax() const noexcept override;
    ExitStatus run(const CommandLine& line, ToolContext& ctx) override;

    // The export after the list has been read: converts entries, writes the
    // text to output ("-" for standard output) and reports. For benchmarks.
    static ExitStatus write(
        std::span<const TunProgDataTag> entries, ChannelFormat format, std::string_view output, ToolContext& ctx);
};
