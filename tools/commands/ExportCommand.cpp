#include "tools/commands/ExportCommand.h"

#include "tools/AtomicFile.h"
#include "tools/BoardSession.h"
#include "tools/ChannelInput.h"
#include "tools/StoreTarget.h"

#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({
    formatOptionSyntax(),
    {"output", 'o', OptionValue::Required, "FILE", "write to FILE atomically ('-': standard output, the default)"},
});

// VDR's channels.conf: its ":@N" lines keep the channel numbers.
constexpr ChannelFormat kDefaultFormat = ChannelFormat::Vdr;

const std::string kDescription = "Writes the store's list as a channel file in one of the formats below\n"
                                 "("
    + std::string(channelFormatName(kDefaultFormat))
    + " unless --format names another). VDR files get \":@N\" lines\n"
      "wherever channel numbers skip, so the numbers survive a round trip.\n"
      "Where the format holds less than an entry, the loss is reported once\n"
      "with counts. An entry that the format cannot hold at all (a name with a\n"
      "line break, for one) is an error naming its channel, and nothing is\n"
      "written. With -o FILE, the file is written to a temporary file beside\n"
      "it, flushed and renamed over it, so it is never half written. FILE may\n"
      "not be the store, one of its backups or its lock (through any path or\n"
      "link), nor standard output appended to the store: that is refused.\n"
      "Stopped by SIGINT, SIGTERM or SIGHUP, the export removes its temporary\n"
      "file; one that a harder kill left is removed by the next export to the\n"
      "same FILE.\n"
      "\n"
    + channelFormatsHelp("Formats:");

const SubcommandSyntax kSyntax = {
    "export",
    "export [--format F] [-o FILE|-]",
    "write the store's list as a channel file",
    kDescription,
    kOptions,
    "",
    0,
    0,
};

// Every entry the format cannot hold, one line each, and nothing exported.
ExitStatus refuse(const std::vector<ChannelFileError>& errors, const ToolContext& ctx)
{
    for (const ChannelFileError& error : errors)
        ctx.err() << "quorvel-store: channel " << error.line << ": " << error.message << '\n';
    return ctx.fail(ExitStatus::Refused, "nothing was exported");
}

// The store's list, read whole (the board closed again before anything is
// written, since a pipe may block), as the format's text in written;
// ExitStatus::Refused, with every entry that cannot be written reported,
// when nothing may be exported. A target (empty for standard output) that
// is the store, one of its backups or its lock is refused before anything
// is formatted.
ExitStatus formatStore(ChannelFormat format, const std::string& target, const ToolContext& ctx, std::size_t& count,
    ChannelWriteResult& written)
{
    std::vector<TunProgDataTag> entries;
    std::string storePath;
    if (ExitStatus status = BoardSession::readStore(ctx, entries, storePath); status != ExitStatus::Ok)
        return status;
    const StoreTarget::Kind kind = target.empty() ? StoreTarget::classifyOpen(STDOUT_FILENO, storePath)
                                                  : StoreTarget::classify(target, storePath);
    if (kind != StoreTarget::Kind::None)
        return ctx.fail(ExitStatus::Refused,
            (target.empty() ? std::string("<stdout>") : target) + ": " + StoreTarget::describe(kind, storePath)
                + "; nothing was exported");
    written = writeChannelFile(entries, format);
    count = entries.size();
    if (!written.errors.empty())
        return refuse(written.errors, ctx);
    return ExitStatus::Ok;
}

ExitStatus exportToStandardOutput(ChannelFormat format, const ToolContext& ctx)
{
    std::size_t count = 0;
    ChannelWriteResult written;
    if (ExitStatus status = formatStore(format, {}, ctx, count, written); status != ExitStatus::Ok)
        return status;
    ctx.out().write(written.text.data(), static_cast<std::streamsize>(written.text.size()));
    ctx.out().flush();
    if (!ctx.out())
        return ctx.fail(ExitStatus::FileFailed, "<stdout>: cannot write");
    // With the data on standard output, only a loss is worth a line, on the
    // error stream.
    if (const std::string losses = describeLosses(written.losses); !losses.empty())
        ctx.err() << "quorvel-store: exported " << count << " entries; " << losses << '\n';
    return ExitStatus::Ok;
}

ExitStatus exportToFile(ChannelFormat format, const std::string& output, const ToolContext& ctx)
{
    std::size_t count = 0;
    ChannelWriteResult written;
    if (ExitStatus status = formatStore(format, output, ctx, count, written); status != ExitStatus::Ok)
        return status;
    if (ExitStatus status = AtomicFile::write(output, written.text, ctx); status != ExitStatus::Ok)
        return status;
    const std::string losses = describeLosses(written.losses);
    ctx.out() << "exported " << count << " entries to " << output << " (" << channelFormatName(format) << ")"
              << (losses.empty() ? "" : "; ") << losses << '\n';
    return ExitStatus::Ok;
}

}  // namespace

const SubcommandSyntax& ExportCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus ExportCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    std::optional<ChannelFormat> format;
    if (!formatOption(line, kSyntax.name, ctx, format))
        return ExitStatus::Usage;
    const std::string output(line.value("output").value_or("-"));
    if (output == "-")
        return exportToStandardOutput(format.value_or(kDefaultFormat), ctx);
    return exportToFile(format.value_or(kDefaultFormat), output, ctx);
}
