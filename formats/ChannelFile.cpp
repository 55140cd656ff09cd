// Format names, detection by content, and the dispatch to each format's
// reader and writer, all through the table of formats.

#include "formats/ChannelFile.h"

#include "formats/FormatTable.h"
#include "formats/TextLines.h"

namespace {

// The first line that is neither blank nor a '#' comment.
std::string_view firstContentLine(std::string_view text, std::size_t& number)
{
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.next(line)) {
        if (!isSkippedLine(line)) {
            number = cursor.lineNumber();
            return line;
        }
    }
    number = 0;
    return {};
}

// The format of text that has passed findTextProblem.
std::optional<ChannelFormat> detectPlainText(std::string_view text)
{
    std::size_t number = 0;
    // An empty result means the text holds nothing but blank and comment lines, so there is
    // nothing to judge the format by.
    const std::string_view line = trimmed(firstContentLine(text, number));
    if (line.empty())
        return std::nullopt;
    // The first row that claims the line wins, so the table's order decides if two formats would
    // accept the same line.
    for (const ChannelFormatRow& row : channelFormatRows()) {
        if (row.claims(line))
            return row.format;
    }
    return std::nullopt;
}

}  // namespace

// The comparison is exact, case included: "vdr" is found, "VDR" is not.
std::optional<ChannelFormat> channelFormatFromName(std::string_view name)
{
    for (const ChannelFormatRow& row : channelFormatRows()) {
        if (row.name == name)
            return row.format;
    }
    return std::nullopt;
}

std::string_view channelFormatName(ChannelFormat format)
{
    return channelFormatRow(format).name;
}

std::string channelFormatNames(std::string_view separator, std::string_view lastSeparator)
{
    const std::span<const ChannelFormatRow> rows = channelFormatRows();
    std::string names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With three rows, the second name gets separator before it and the third lastSeparator; a
        // single name would get neither.
        if (i != 0)
            names += i + 1 == rows.size() ? lastSeparator : separator;
        names += rows[i].name;
    }
    return names;
}

// Gives nullopt both for a text with a problem and for one that no format claims; scanChannelText
// keeps the two apart.
std::optional<ChannelFormat> detectChannelFormat(std::string_view text)
{
    return scanChannelText(text).detected;
}

ChannelTextScan scanChannelText(std::string_view text)
{
    ChannelTextScan scan;
    scan.problem = findTextProblem(text);
    if (!scan.problem)
        scan.detected = detectPlainText(text);
    return scan;
}

ChannelReadResult readChannelFile(std::string_view text, ChannelFormat format)
{
    return readChannelFile(text, format, scanChannelText(text));
}

// The scan must come from this same text: its findings are used here without being checked again.
ChannelReadResult readChannelFile(std::string_view text, ChannelFormat format, const ChannelTextScan& scan)
{
    if (scan.problem) {
        ChannelReadResult refused;
        refused.errors.push_back(*scan.problem);
        return refused;
    }
    // A file of another format would fail on every line; one error says why.
    if (scan.detected && *scan.detected != format) {
        // Only a different detected format is refused here. A text that no format claims goes on
        // to the requested reader, which can report its faults line by line.
        ChannelReadResult refused;
        std::size_t number = 0;
        firstContentLine(text, number);
        refused.errors.push_back(ChannelFileError{number,
            "this is a " + std::string(channelFormatName(*scan.detected)) + " file, not "
                + std::string(channelFormatName(format))});
        return refused;
    }
    ChannelReadResult result = channelFormatRow(format).read(text);
    // Without this error, a text with no channels would look like a successful read of an empty
    // list. Errors the reader found already say enough, so none is added to them.
    if (result.entries.empty() && result.errors.empty())
        result.errors.push_back(ChannelFileError{0, "empty file: no channels, only comments or group lines"});
    return result;
}

// The entries go to the format's writer as they are; their ascending order is the caller's duty
// and is not checked here.
ChannelWriteResult writeChannelFile(std::span<const TunProgDataTag> entries, ChannelFormat format)
{
    return channelFormatRow(format).write(entries);
}
