/*
 * Reads a channel file for a subcommand and words the messages about it. readChannelInput fetches
 * the operand's text, scans it once, settles the format from the forced and the detected one, and
 * hands text, format and scan to readChannelFile. Whatever is refused on the way is printed
 * through printError, so the messages share one shape. The format names in the help, the
 * completion values and the errors come from the table of formats, so a new row there shows up in
 * them without a change here.
 */
#include "tools/ChannelInput.h"

#include "tools/InputFile.h"

#include "formats/FormatTable.h"

#include <algorithm>
#include <string_view>
#include <vector>

const OptionSyntax& formatOptionSyntax()
{
    // The statics are built once, at the first call, in this order: option comes last because it
    // is made from help and names.
    static const std::string help = "the channel file's format: " + channelFormatNames(", ", " or ");
    // The values completion offers, in the table's order.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const ChannelFormatRow& row : channelFormatRows())
            all.push_back(row.name);
        return all;
    }();
    static const OptionSyntax option = {"format", 0, OptionValue::Required, "F", help, names};
    return option;
}

std::string channelFormatsHelp(std::string_view heading)
{
    // The longest name sets the column, so the subtraction below cannot wrap: with width 5, a name
    // of 3 letters gets 4 spaces and the longest gets 2.
    std::size_t width = 0;
    for (const ChannelFormatRow& row : channelFormatRows())
        width = std::max(width, row.name.size());
    std::string text(heading);
    text += '\n';
    for (const ChannelFormatRow& row : channelFormatRows()) {
        text += "  ";
        text += row.name;
        text.append(width + 2 - row.name.size(), ' ');
        text += row.description;
        text += '\n';
    }
    return text;
}

namespace {

void printError(std::ostream& out, const std::string& name, std::size_t line, std::string_view message)
{
    out << name;
    if (line != 0)
        out << ':' << line;
    out << ": " << message << '\n';
}

// Why a text that no format claims is not a channel file.
void explainUnknown(std::ostream& out, const std::string& name, std::string_view text)
{
    // npos comes back for an empty text as well as for one of blanks and line ends alone.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        printError(out, name, 0, "empty file, no channels");
        return;
    }
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n')) + 1;
        printError(out, name, line, "binary data (a NUL byte), not a channel file");
        return;
    }
    if (text.starts_with("Channel\tName\t")) {
        printError(out, name, 1, "a Quorvel store, not a channel file");
        return;
    }
    printError(out, name, 0,
        "not a channel file of a known format (" + channelFormatNames(", ", ", ") + "); --format names one");
}

}  // namespace

bool formatOption(const ParsedArguments& line, std::string_view subcommand, const ToolContext& ctx,
    std::optional<ChannelFormat>& format)
{
    std::optional<std::string_view> name = line.value("format");
    if (!name)
        return true;
    // Assigned before the check, so an unknown name leaves format empty, whatever it held before.
    format = channelFormatFromName(*name);
    if (!format) {
        ctx.usageError(
            subcommand, "unknown format '" + std::string(*name) + "' (" + channelFormatNames(", ", " or ") + ")");
        return false;
    }
    return true;
}

ExitStatus readChannelInput(std::string_view operand, std::optional<ChannelFormat> forced, const ToolContext& ctx,
    std::ostream& diagnostics, ErrorLimit limit, ChannelInput& input)
{
    input.name = InputFile::displayName(operand);
    std::string text;
    if (ExitStatus status = InputFile::read(operand, ctx, text); status != ExitStatus::Ok)
        return status;

    // One scan of the text serves the detection and the reading.
    const ChannelTextScan scan = scanChannelText(text);
    const std::optional<ChannelFormat> detected = scan.detected;
    if (!forced && !detected) {
        explainUnknown(diagnostics, input.name, text);
        return ExitStatus::Refused;
    }
    // Only a contradiction is refused. A forced format with nothing detected goes on to the
    // reader, so --format can name the format of a text that detection does not claim.
    if (forced && detected && *forced != *detected) {
        printError(diagnostics, input.name, 0,
            "looks like a " + std::string(channelFormatName(*detected)) + " file, not "
                + std::string(channelFormatName(*forced)) + " as --format says");
        return ExitStatus::Refused;
    }
    // One of the two holds a value here, since the case of neither returned above.
    input.format = forced ? *forced : *detected;
    input.result = readChannelFile(text, input.format, scan);
    if (input.result.errors.empty())
        return ExitStatus::Ok;

    // With First20 and 25 errors, 20 are printed and then "and 5 more errors"; input.result keeps
    // all 25.
    const std::size_t shown = limit == ErrorLimit::First20 ? std::min<std::size_t>(20, input.result.errors.size())
                                                           : input.result.errors.size();
    for (std::size_t i = 0; i < shown; ++i)
        printError(diagnostics, input.name, input.result.errors[i].line, input.result.errors[i].message);
    if (shown < input.result.errors.size()) {
        printError(
            diagnostics, input.name, 0, "and " + std::to_string(input.result.errors.size() - shown) + " more errors");
    }
    return ExitStatus::Refused;
}

std::string describeLosses(const std::vector<ChannelLoss>& losses)
{
    std::string text;
    for (const ChannelLoss& loss : losses) {
        // Skipped before the separator is added, so a loss without entries leaves no stray "; ".
        if (loss.entries == 0)
            continue;
        if (!text.empty())
            text += "; ";
        text += loss.what + " on " + std::to_string(loss.entries);
    }
    return text;
}
