#include "tools/ExportCommand.h"

#include "tools/AtomicFile.h"
#include "tools/BoardSession.h"
#include "tools/ChannelInput.h"

#include <array>
#include <string>
#include <vector>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({
    kFormatOption,
    {"output", 'o', OptionValue::Required, "FILE", "write to FILE atomically ('-': standard output, the default)"},
});

const SubcommandSyntax kSyntax = {
    "export",
    "export [--format F] [-o FILE|-]",
    "write the store's list as a channel file",
    "Writes the store's list as a channel file: VDR's channels.conf (the\n"
    "default), a dvbv5 channel file or zap lines. VDR files get \":@N\" lines\n"
    "wherever channel numbers skip, so the numbers survive a round trip.\n"
    "Where the format holds less than an entry, the loss is reported once\n"
    "with counts. An entry that the format cannot hold at all (a name with a\n"
    "line break, for one) is an error naming its channel, and nothing is\n"
    "written. With -o FILE, the file is written to a temporary file beside\n"
    "it, flushed and renamed over it, so it is never half written.\n",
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

}  // namespace

const SubcommandSyntax& ExportCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus ExportCommand::run(const CommandLine& line, ToolContext& ctx)
{
    std::optional<ChannelFormat> format;
    if (!formatOption(line, kSyntax.name, ctx, format))
        return ExitStatus::Usage;

    // readStore closes the board again before the writing, which may block on a pipe.
    std::vector<TunProgDataTag> entries;
    if (ExitStatus status = BoardSession::readStore(ctx, entries); status != ExitStatus::Ok)
        return status;
    return write(entries, format.value_or(ChannelFormat::Vdr), line.value("output").value_or("-"), ctx);
}

ExitStatus ExportCommand::write(
    std::span<const TunProgDataTag> entries, ChannelFormat format, std::string_view output, ToolContext& ctx)
{
    const bool toStdout = output == "-";
    ChannelWriteResult written;
    if (toStdout) {
        // Nothing may reach standard output before the last entry is known
        // to be writable: the whole text first.
        written = writeChannelFile(entries, format);
        if (!written.errors.empty())
            return refuse(written.errors, ctx);
        ctx.out().write(written.text.data(), static_cast<std::streamsize>(written.text.size()));
        ctx.out().flush();
        if (!ctx.out())
            return ctx.fail(ExitStatus::FileFailed, "<stdout>: cannot write");
    } else {
        // Each piece goes to the temporary file as soon as it is formatted,
        // so that the disk is busy while the rest is; an entry error leaves
        // the file uncommitted, and so removed.
        AtomicFile file(output, ctx);
        if (file.status() != ExitStatus::Ok)
            return file.status();
        written = writeChannelFile(entries, format, [&file](std::string_view piece) { return file.append(piece); });
        if (file.status() != ExitStatus::Ok)
            return file.status();
        if (!written.errors.empty())
            return refuse(written.errors, ctx);
        if (ExitStatus status = file.commit(); status != ExitStatus::Ok)
            return status;
    }

    // With the data on standard output, only a loss is worth a line (on the
    // error stream); with -o the report goes to standard output.
    std::string losses = describeLosses(written.losses);
    if (toStdout) {
        if (!losses.empty())
            ctx.err() << "quorvel-store: exported " << entries.size() << " entries; " << losses << '\n';
    } else {
        ctx.out() << "exported " << entries.size() << " entries to " << output << " (" << channelFormatName(format)
                  << ")" << (losses.empty() ? "" : "; ") << losses << '\n';
    }
    return ExitStatus::Ok;
}
