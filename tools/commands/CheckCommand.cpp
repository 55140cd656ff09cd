/*
 * Checks either the store or one channel file and prints the findings on standard output, followed
 * by a summary line. Without an operand, run reads the store's entries through a BoardSession and
 * checks their names and then their contents; with one, readChannelInput parses the file and only
 * the contents are checked here. Errors end in ExitStatus::Refused, while warnings leave the
 * status at Ok.
 */
#include "tools/commands/CheckCommand.h"

#include "tools/BoardSession.h"
#include "tools/ChannelInput.h"
#include "tools/EntryChecks.h"

#include <array>
#include <string>

namespace {

const std::array kOptions = std::to_array<OptionSyntax>({formatOptionSyntax()});

const SubcommandSyntax kSyntax = {
    "check",
    "check [--format F] [FILE|-]",
    "check the store or a channel file: errors and warnings",
    "Checks the store, or the channel file FILE ('-': standard input), and\n"
    "prints each problem on standard output as compilers do:\n"
    "  channels.conf:12: expected 13 fields separated by ':', found 9\n"
    "  channels.conf:40: warning: channel 38: PID 101 is both Video-PID and Audio-PID\n"
    "Errors: the file is no channel file or has malformed lines, or the board\n"
    "library refuses the store; then the store's path and its first bad line\n"
    "are printed:\n"
    "  programs.tsv:12: field Frequency: '12x' is not a number from 0 to 4294967295\n"
    "In the store, a name that no export can write since import would refuse\n"
    "the file (not valid UTF-8, a control byte such as ESC, a line break, too\n"
    "long) is an error naming its channel:\n"
    "  channel 7: the name is not valid UTF-8, which a channel file must be\n"
    "Warnings: entries with the same (NW-ID, TS-ID, Service-ID) (left out\n"
    "where NW-ID and TS-ID are 0), PIDs above 8191, one\n"
    "PID in two roles of an entry, 22 kHz off on a satellite frequency of\n"
    "11700 MHz or more or on below it, and codes without a meaning in\n"
    "Standard, Modulation, FEC outer/inner or Prog-Type. Errors give exit\n"
    "status 1; warnings alone do not.\n",
    kOptions,
    "",
    0,
    1,
    OperandKind::File,
};

// Takes both forms because "entries" is not "entry" with an s; 0 takes the plural.
std::string plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

const SubcommandSyntax& CheckCommand::syntax() const noexcept
{
    return kSyntax;
}

ExitStatus CheckCommand::run(const ParsedArguments& line, ToolContext& ctx)
{
    std::optional<ChannelFormat> format;
    if (!formatOption(line, kSyntax.name, ctx, format))
        return ExitStatus::Usage;

    std::ostream& out = ctx.out();
    if (line.operands().empty()) {
        // A usage error is found before the board is opened, so it does not depend on the state of
        // the store.
        if (format)
            return ctx.usageError(kSyntax.name, "--format applies to a FILE only");
        std::vector<TunProgDataTag> entries;
        {
            // The session lives only in this block; entries is declared outside it, so the checks
            // and the printing run after the session has ended.
            BoardSession session(ctx);
            ExitStatus status = session.open();
            // A store the library refuses is a finding of this command, so it is printed as one
            // and the status becomes Refused. Other failures to open keep their own status.
            if (status == ExitStatus::StoreFailed) {
                // The library tells where: "programs.tsv:12: field ...".
                std::string path;
                int bad = 0;
                std::string reason;
                if (session.storeError(path, bad, reason)) {
                    out << path;
                    // A line number of 0 means the problem belongs to no single line, and the path
                    // is then printed alone: "programs.tsv: ..." instead of "programs.tsv:12:
                    // ...".
                    if (bad > 0)
                        out << ':' << bad;
                    out << ": " << reason << '\n' << path << ": 1 error\n";
                } else {
                    out << "store: the board library refuses it; see the message above\n";
                }
                return ExitStatus::Refused;
            }
            if (status != ExitStatus::Ok)
                return status;
            if (status = session.readList(entries); status != ExitStatus::Ok)
                return status;
        }
        const std::vector<EntryWarning> errors = checkNames(entries);
        for (const EntryWarning& error : errors)
            out << error.message << '\n';  // "channel N: the name ..."
        std::vector<EntryWarning> warnings = checkEntries(entries);
        for (const EntryWarning& warning : warnings) {
            const std::string& message = warning.message;  // "channel N: ..."
            // Splits at the first ": " to put the word warning behind the channel: in "channel 38:
            // PID 101 is both ..." colon is 10, so the text before it is "channel 38" and the rest
            // starts at 12. Later colons stay in the rest. Each message must contain ": " for this
            // to work.
            std::size_t colon = message.find(": ");
            out << message.substr(0, colon) << ": warning: " << message.substr(colon + 2) << '\n';
        }
        out << "store: " << plural(entries.size(), "entry", "entries") << ", "
            << (errors.empty() ? std::string("no errors") : plural(errors.size(), "error", "errors")) << ", "
            << plural(warnings.size(), "warning", "warnings") << '\n';
        // Only name errors decide the status, whatever the number of warnings.
        return errors.empty() ? ExitStatus::Ok : ExitStatus::Refused;
    }

    ChannelInput input;
    ExitStatus status = readChannelInput(line.operands().front(), format, ctx, out, ErrorLimit::All, input);
    if (status == ExitStatus::Refused) {
        // A refused input may come with an empty error list; it still counts as 1 error, so the
        // summary cannot say "0 errors".
        out << input.name << ": " << plural(std::max<std::size_t>(input.result.errors.size(), 1), "error", "errors")
            << '\n';
        return status;
    }
    if (status != ExitStatus::Ok)
        return status;
    std::vector<EntryWarning> warnings = checkEntries(input.result.entries);
    for (const EntryWarning& warning : warnings)
        out << input.name << ':' << input.result.lines[warning.index] << ": warning: " << warning.message << '\n';
    // "no errors" can be fixed text because every status but Ok has returned above.
    out << input.name << ": " << plural(input.result.entries.size(), "entry", "entries") << " ("
        << channelFormatName(input.format) << "), no errors, " << plural(warnings.size(), "warning", "warnings")
        << '\n';
    return ExitStatus::Ok;
}
