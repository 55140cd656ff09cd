#pragma once
// A channel file read for a subcommand: the operand's text (InputFile), its
// format (forced by --format or judged by its content), its entries, and its
// errors printed as "FILE:LINE: message", as compilers print them.

#include "formats/ChannelFile.h"
#include "tools/ExitStatus.h"
#include "tools/ParsedArguments.h"
#include "tools/ToolContext.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The --format option every subcommand that reads or writes channel files
// takes, its values named from the table of formats. A function, not a
// constant, since the names are the table's: safe to call while the
// subcommands' own constants are initialized.
const OptionSyntax& formatOptionSyntax();

// The lines a subcommand's help gives the formats, one a line under
// heading ("Formats (--format F):"), each with its name and what it is:
//   vdr    VDR's channels.conf
std::string channelFormatsHelp(std::string_view heading);

struct ChannelInput {
    std::string name;  // for messages: the path, or "<stdin>"
    ChannelFormat format = ChannelFormat::Vdr;
    ChannelReadResult result;
};

enum class ErrorLimit { All, First20 };

// --format's value: format is left alone when the option is absent. A name
// that no format has is a usage error (printed; false returned).
bool formatOption(const ParsedArguments& line, std::string_view subcommand, const ToolContext& ctx,
    std::optional<ChannelFormat>& format);

// Reads operand as a channel file into input. Errors go to diagnostics, one
// "NAME:LINE: message" a line (the text refused as a whole: not a channel
// file, another format than the forced one, malformed lines), and the result
// is ExitStatus::Refused; a file that cannot be read gives
// ExitStatus::FileFailed with its message on ctx.err().
ExitStatus readChannelInput(std::string_view operand, std::optional<ChannelFormat> forced, const ToolContext& ctx,
    std::ostream& diagnostics, ErrorLimit limit, ChannelInput& input);

// "kept the first of several audio PIDs on 312; ..." for the losses, or "".
std::string describeLosses(const std::vector<ChannelLoss>& losses);
