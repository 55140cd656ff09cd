// The one table of channel-file formats.

#include "formats/FormatTable.h"

#include "formats/Dvbv5Reader.h"
#include "formats/Dvbv5Writer.h"
#include "formats/TextLines.h"
#include "formats/VdrReader.h"
#include "formats/VdrWriter.h"
#include "formats/ZapLine.h"
#include "formats/ZapReader.h"
#include "formats/ZapWriter.h"

#include <cassert>
#include <vector>

namespace {

// Splits at every colon; the VDR and zap checks judge a line by the fields this gives.
std::vector<std::string_view> colonFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    splitFields(line, ':', fields);
    return fields;
}

// A group line, or a channel line with its 13 fields, a source fourth and
// the RID, a number, last (so never a dvbv5 "[name]" line).
bool claimsVdr(std::string_view line)
{
    // Reading the first character needs a line that is not empty, which the contract of claims
    // promises.
    if (line.front() == ':')
        return true;
    // The test for an empty fourth field guards the look at its first character, which must be S,
    // C, T or A. The last test matters because VDR is asked first: a bracketed name with twelve
    // colons could otherwise be taken for a channel line.
    const std::vector<std::string_view> fields = colonFields(line);
    return fields.size() == 13 && !fields[3].empty()
        && std::string_view("SCTA").find(fields[3][0]) != std::string_view::npos && !line.ends_with(']');
}

bool claimsDvbv5(std::string_view line)
{
    // A lone "[" fails because it is also the last character; "[]" passes, as the name itself is
    // not looked at.
    return line.front() == '[' && line.back() == ']';
}

bool claimsZap(std::string_view line)
{
    // Asked last, so it sees only lines that neither VDR nor dvbv5 claimed.
    return zapLineKind(colonFields(line)) != ZapKind::None;
}

// clang-format off
constexpr std::string_view kVdrLosses[] = {
    // Reading.
    "dropped group separators",
    "dropped the provider names",
    "dropped the short names",
    "dropped the satellite position",
    "took circular polarisation as linear (L horizontal, R vertical)",
    "dropped a bandwidth other than 8 MHz",
    "dropped the low-priority code rate",
    "dropped the guard interval",
    "dropped the inversion",
    "dropped the pilot setting",
    "dropped a roll-off other than 0.35",
    "dropped the stream id",
    "dropped the T2 system id",
    "dropped the transmission mode",
    "dropped the SISO/MISO mode",
    "dropped the hierarchy",
    "dropped a PCR PID apart from the video PID",
    "kept the first of several audio PIDs",
    "dropped the audio languages",
    "kept the first of several subtitling PIDs",
    "dropped the subtitling languages",
    "dropped the CA system ids",
    "dropped the RID",
    // Writing.
    "rounded satellite frequencies to whole MHz",
    "rounded frequencies to whole kHz",
    "rounded symbol rates to whole kilo-symbols",
    "dropped the symbol rate of terrestrial entries",
    "dropped a Prog-Type that VDR's PIDs do not imply",
};

// The texts under Writing are those that Dvbv5Writer notes, the two PID ones through
// noteDroppedFields() with ExtraPids::None. A text changed or added there must be changed or added
// here too.
constexpr std::string_view kDvbv5Losses[] = {
    // Reading.
    "took circular polarisation as linear (L horizontal, R vertical)",
    "kept the first of several video PIDs",
    "kept the first of several audio PIDs",
    "dropped the other PIDs (PID_xx)",
    "dropped a bandwidth other than 8 MHz",
    "dropped the low-priority code rate",
    "dropped the guard interval",
    "dropped the inversion",
    "dropped the pilot setting",
    "dropped a roll-off other than 0.35",
    "dropped the stream id",
    "dropped the transmission mode",
    "dropped the hierarchy",
    "dropped the LNB settings",
    "dropped the virtual channel numbers",
    "dropped tuning details the record has no field for",
    // Writing.
    "dropped channel numbers (dvbv5 numbers channels in file order)",
    "dropped the Txt-PID",
    "dropped the Subtitling-PID",
    "dropped a Prog-Type that dvbv5's PIDs do not imply",
    "dropped the symbol rate of terrestrial entries",
};

// Like dvbv5, and unlike VDR, this list has the Txt-PID and the Subtitling-PID.
constexpr std::string_view kZapLosses[] = {
    // Reading.
    "took circular polarisation as linear (L horizontal, R vertical)",
    "dropped the satellite numbers (DiSEqC)",
    "dropped the inversion",
    "dropped a bandwidth other than 8 MHz",
    "dropped the low-priority code rate",
    "dropped the transmission mode",
    "dropped the guard interval",
    "dropped the hierarchy",
    // Writing.
    "dropped channel numbers (zap numbers channels in file order)",
    "dropped the Txt-PID",
    "dropped the Subtitling-PID",
    "dropped a Prog-Type that zap's PIDs do not imply",
    "wrote DVB-S2 entries as szap's DVB-S lines",
    "dropped the modulation and FEC of satellite entries (szap has neither)",
    "rounded satellite frequencies to whole MHz",
    "rounded symbol rates to whole kilo-symbols",
    "wrote DVB-C annex C entries as czap's DVB-C lines",
    "wrote DVB-T2 entries as tzap's DVB-T lines",
    "dropped the symbol rate of terrestrial entries",
    "dropped the FEC of ATSC entries",
};

// Each lambda makes a new reader or writer for its call, which keeps the rule that such an object
// is used once and lets no state pass from one file to the next. Without captures they convert to
// the plain function pointers of the row.
constexpr ChannelFormatRow kRows[] = {
    {ChannelFormat::Vdr, "vdr", "VDR's channels.conf", &claimsVdr,
        [](std::string_view text) { return VdrReader().read(text); },
        [](std::span<const TunProgDataTag> entries) { return VdrWriter().write(entries); },
        kVdrLosses},
    {ChannelFormat::Dvbv5, "dvbv5", "the channel files of dvbv5-scan and the dvbv5 tools", &claimsDvbv5,
        [](std::string_view text) { return Dvbv5Reader().read(text); },
        [](std::span<const TunProgDataTag> entries) { return Dvbv5Writer().write(entries); },
        kDvbv5Losses},
    {ChannelFormat::Zap, "zap", "the channel lines of szap, czap, tzap and azap", &claimsZap,
        [](std::string_view text) { return ZapReader().read(text); },
        [](std::span<const TunProgDataTag> entries) { return ZapWriter().write(entries); },
        kZapLosses},
};
// clang-format on

constexpr bool rowsInEnumOrder()
{
    // channelFormatRow() uses the enum value as an index, so row i must hold value i. Swapping the
    // dvbv5 and zap rows would make this false at i = 1.
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (static_cast<std::size_t>(kRows[i].format) != i)
            return false;
    }
    return true;
}
// Stops the build on a misplaced row. The loop covers only the rows present, so a value past the
// last row is left to the assert in channelFormatRow().
static_assert(rowsInEnumOrder(), "one row a ChannelFormat value, in the order of the values");

}  // namespace

std::span<const ChannelFormatRow> channelFormatRows()
{
    // The table is static, so the span and the views in its rows stay valid for the whole run.
    return kRows;
}

const ChannelFormatRow& channelFormatRow(ChannelFormat format)
{
    const auto index = static_cast<std::size_t>(format);
    // A precondition, checked only in builds with asserts: format must be a value that has a row.
    assert(index < std::size(kRows) && "a ChannelFormat without its row");
    return kRows[index];
}
