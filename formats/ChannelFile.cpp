// Format names, detection by content, and the dispatch to each format's
// reader and writer.

#include "formats/ChannelFile.h"

#include "formats/ParallelWriter.h"
#include "formats/RangedReader.h"
#include "formats/TextLines.h"
#include "formats/ZapLine.h"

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
    const std::string_view line = trimmed(firstContentLine(text, number));
    if (line.empty())
        return std::nullopt;
    if (line.front() == '[' && line.back() == ']')
        return ChannelFormat::Dvbv5;
    // A VDR group line, or a channel line with its 13 fields and a source.
    if (line.front() == ':')
        return ChannelFormat::Vdr;
    std::vector<std::string_view> fields;
    splitFields(line, ':', fields);
    if (zapLineKind(fields) != ZapKind::None)
        return ChannelFormat::Zap;
    if (fields.size() == 13 && !fields[3].empty()
        && std::string_view("SCTA").find(fields[3][0]) != std::string_view::npos)
        return ChannelFormat::Vdr;
    return std::nullopt;
}

}  // namespace

std::optional<ChannelFormat> channelFormatFromName(std::string_view name)
{
    if (name == "vdr")
        return ChannelFormat::Vdr;
    if (name == "dvbv5")
        return ChannelFormat::Dvbv5;
    if (name == "zap")
        return ChannelFormat::Zap;
    return std::nullopt;
}

std::string_view channelFormatName(ChannelFormat format)
{
    switch (format) {
    case ChannelFormat::Vdr:
        return "vdr";
    case ChannelFormat::Dvbv5:
        return "dvbv5";
    case ChannelFormat::Zap:
        return "zap";
    }
    return "?";
}

std::optional<ChannelFormat> detectChannelFormat(std::string_view text)
{
    return scanChannelText(text).detected;
}

ChannelTextScan scanChannelText(std::string_view text)
{
    ChannelTextScan scan;
    scan.problem = RangedReader().findTextProblem(text);
    if (!scan.problem)
        scan.detected = detectPlainText(text);
    return scan;
}

ChannelReadResult readChannelFile(std::string_view text, ChannelFormat format)
{
    return readChannelFile(text, format, scanChannelText(text));
}

ChannelReadResult readChannelFile(std::string_view text, ChannelFormat format, const ChannelTextScan& scan)
{
    if (scan.problem) {
        ChannelReadResult refused;
        refused.errors.push_back(*scan.problem);
        return refused;
    }
    // A file of another format would fail on every line; one error says why.
    if (scan.detected && *scan.detected != format) {
        ChannelReadResult refused;
        std::size_t number = 0;
        firstContentLine(text, number);
        refused.errors.push_back(ChannelFileError{number,
            "this is a " + std::string(channelFormatName(*scan.detected)) + " file, not "
                + std::string(channelFormatName(format))});
        return refused;
    }
    // A large text in ranges on several threads, as one reading would.
    ChannelReadResult result = RangedReader().read(text, format);
    if (result.entries.empty() && result.errors.empty())
        result.errors.push_back(ChannelFileError{0, "empty file: no channels, only comments or group lines"});
    return result;
}

ChannelWriteResult writeChannelFile(std::span<const TunProgDataTag> entries, ChannelFormat format)
{
    return ParallelWriter(format).write(entries);
}

ChannelWriteResult writeChannelFile(
    std::span<const TunProgDataTag> entries, ChannelFormat format, const ChannelTextSink& sink)
{
    return ParallelWriter(format).write(entries, sink);
}
