#pragma once
// The channel-file formats, one row each: the name the command line and the
// messages use, a description for help texts, the detection by content, the
// format's reader and writer, and what the format cannot carry. ChannelFile's
// detection, reading, writing and names all go through this table, so a new
// format is one more row (with its value in ChannelFormat) and its reader
// and writer.

#include "formats/ChannelFile.h"

#include <span>
#include <string_view>

struct ChannelFormatRow {
    ChannelFormat format;
    // --format's value and the name in messages: "vdr". Lower case, no blanks.
    std::string_view name;
    // What the files are, for help texts: "VDR's channels.conf".
    std::string_view description;
    // Whether a text's first line that is neither blank nor a '#' comment,
    // without blanks at either end (never empty), is a line of this format.
    // The rows are asked in table order; the first that claims it wins.
    bool (*claims)(std::string_view line);
    // The format's one-pass reader on a text that passed the plain-text
    // checks (readChannelFile's contract, without the "empty file" verdict).
    ChannelReadResult (*read)(std::string_view text);
    // The format's one-pass writer (writeChannelFile's contract).
    ChannelWriteResult (*write)(std::span<const TunProgDataTag> entries);
    // What the format cannot carry: every ChannelLoss::what that its reader
    // and writer can report, besides the record fields no format carries
    // (kDroppedFieldLosses, EntryRules.h).
    std::span<const std::string_view> losses;
};

// Every format, in the order of ChannelFormat's values, which is also the
// order of detection and of the names in help texts.
std::span<const ChannelFormatRow> channelFormatRows();
const ChannelFormatRow& channelFormatRow(ChannelFormat format);
