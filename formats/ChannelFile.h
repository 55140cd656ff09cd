#pragma once
// Channel files of the Linux world <-> program records. Pure: texts in,
// records and texts out, no I/O of its own.
//
// Formats: VDR's channels.conf, the dvbv5 channel files that dvbv5-scan
// writes, and the zap lines of szap, czap and tzap. docs/formats.md has the
// mapping table of each and what each cannot carry; FieldMeaning.h gives the
// fields their meanings (kernel DVB enums, units).

#include "record/TunProgDataTag.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One value a row of the table of formats (FormatTable.h), in its order.
enum class ChannelFormat { Vdr, Dvbv5, Zap };

// "vdr", "dvbv5", "zap" <-> the format; nullopt for any other name.
std::optional<ChannelFormat> channelFormatFromName(std::string_view name);
std::string_view channelFormatName(ChannelFormat format);
// Every format's name in table order, separator between them and
// lastSeparator before the last: ("|", "|") gives "vdr|dvbv5|zap",
// (", ", " or ") "vdr, dvbv5 or zap".
std::string channelFormatNames(std::string_view separator, std::string_view lastSeparator);

// The format a text is in, judged by its content; nullopt when it looks like
// none of them (binary data, an empty text, a store file).
std::optional<ChannelFormat> detectChannelFormat(std::string_view text);

// One problem at a line of the input (1-based; 0 when it concerns no line).
struct ChannelFileError {
    std::size_t line = 0;
    std::string message;
};

// One kind of information that a conversion dropped, with how many entries
// lost it: "kept the first of several audio PIDs" on 312 entries.
struct ChannelLoss {
    std::string what;
    std::size_t entries = 0;
};

struct ChannelReadResult {
    // In file order. Channel numbers: VDR's position with its ":@N" settings;
    // the other formats number their entries 1, 2, 3 ... in file order.
    std::vector<TunProgDataTag> entries;
    // Each entry's line in the input, parallel to entries.
    std::vector<std::size_t> lines;
    // Not empty: the text is refused as a whole and entries must not be used.
    std::vector<ChannelFileError> errors;
    std::vector<ChannelLoss> losses;
};

// Reads a whole channel file of the given format. Every malformed line is an
// error with its line number; reading goes on to report them all.
ChannelReadResult readChannelFile(std::string_view text, ChannelFormat format);

// What the plain-text checks (empty, binary, not UTF-8, a line too long) and
// the detection found in a text. A caller that detects the format and then
// reads the text scans it once this way instead of once per call.
struct ChannelTextScan {
    std::optional<ChannelFileError> problem;  // the text is no channel file at all
    std::optional<ChannelFormat> detected;    // the format it looks like; nullopt with a problem
};
ChannelTextScan scanChannelText(std::string_view text);
// readChannelFile(text, format), with scan being scanChannelText(text).
ChannelReadResult readChannelFile(std::string_view text, ChannelFormat format, const ChannelTextScan& scan);

struct ChannelWriteResult {
    std::string text;
    // Not empty: an entry cannot be written in this format (a name the
    // format cannot hold, for one); line is then the entry's channel number.
    std::vector<ChannelFileError> errors;
    std::vector<ChannelLoss> losses;
};

// Writes entries (ascending channel order) in the given format, in one
// pass. Where the format holds less than the record, the record's extra
// fields are dropped and reported in losses; where it holds more, the
// format's defaults are written.
ChannelWriteResult writeChannelFile(std::span<const TunProgDataTag> entries, ChannelFormat format);
