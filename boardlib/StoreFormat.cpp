#include "boardlib/StoreFormat.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

constexpr std::string_view kHeader =
    "Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\t"
    "Modulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\t"
    "PMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2";

constexpr std::size_t kFieldCount = 24;

// Plain decimal digits that fit T. from_chars takes no blanks and no plus
// sign, and no minus sign for an unsigned T; a negative channel is below 1
// and refused by the caller.
template <typename T>
bool parseNumber(std::string_view field, T& out) noexcept
{
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseFlag(std::string_view field, BOOL& out) noexcept
{
    if (field == "0")
        out = FALSE;
    else if (field == "1")
        out = TRUE;
    else
        return false;
    return true;
}

template <typename T>
void appendNumber(std::string& out, T value)
{
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

void appendLine(std::string& out, const ProgramEntry& e)
{
    const auto field = [&out](auto value) {
        out += '\t';
        appendNumber(out, value);
    };
    appendNumber(out, e.channel);
    out += '\t';
    StoreFormat::escapeName(e.name, out);
    field(e.frequency);
    field(e.standard);
    field(e.extraInfo);
    field(e.progNr);
    field(e.tsid);
    field(e.nwid);
    field(e.serviceId);
    // BYTE would go out as a character: widen it to a number first.
    field(unsigned{e.modulation});
    field(unsigned{e.fec});
    field(e.symbolrate);
    field(e.tone22kHz != 0 ? 1 : 0);
    field(e.verticalPos != 0 ? 1 : 0);
    field(unsigned{e.progType});
    field(e.videoPid);
    field(e.audioPid);
    field(e.pmtPid);
    field(e.txtPid);
    field(e.subtitlingPid);
    field(e.dataPid);
    field(unsigned{e.ipFilter});
    field(e.reserved1);
    field(e.reserved2);
    out += '\n';
}

std::optional<ProgramEntry> parseLine(std::string_view line)
{
    // One pass over the line; a field per tab.
    std::array<std::string_view, kFieldCount> f;
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i != line.size() && line[i] != '\t')
            continue;
        if (count == kFieldCount)
            return std::nullopt;  // more fields than the header names
        f[count++] = line.substr(start, i - start);
        start = i + 1;
    }
    if (count != kFieldCount)
        return std::nullopt;

    ProgramEntry e;
    std::optional<std::string> name = StoreFormat::unescapeName(f[1]);
    if (!name)
        return std::nullopt;
    e.name = std::move(*name);
    const bool ok = parseNumber(f[0], e.channel) && e.channel >= 1
        && parseNumber(f[2], e.frequency) && parseNumber(f[3], e.standard)
        && parseNumber(f[4], e.extraInfo) && parseNumber(f[5], e.progNr)
        && parseNumber(f[6], e.tsid) && parseNumber(f[7], e.nwid)
        && parseNumber(f[8], e.serviceId) && parseNumber(f[9], e.modulation)
        && parseNumber(f[10], e.fec) && parseNumber(f[11], e.symbolrate)
        && parseFlag(f[12], e.tone22kHz) && parseFlag(f[13], e.verticalPos)
        && parseNumber(f[14], e.progType) && parseNumber(f[15], e.videoPid)
        && parseNumber(f[16], e.audioPid) && parseNumber(f[17], e.pmtPid)
        && parseNumber(f[18], e.txtPid) && parseNumber(f[19], e.subtitlingPid)
        && parseNumber(f[20], e.dataPid) && parseNumber(f[21], e.ipFilter)
        && parseNumber(f[22], e.reserved1) && parseNumber(f[23], e.reserved2);
    if (!ok)
        return std::nullopt;
    return e;
}

}  // namespace

std::string StoreFormat::format(const ProgramList& list)
{
    std::string out;
    // About 80 bytes a line with a short name: one allocation for most lists.
    out.reserve(kHeader.size() + 1 + list.size() * 96);
    out += kHeader;
    out += '\n';
    for (const auto& [channel, entry] : list.entries()) {
        (void)channel;
        appendLine(out, entry);
    }
    return out;
}

std::optional<ProgramList> StoreFormat::parse(std::string_view text)
{
    ProgramList list;
    if (text.empty())
        return list;
    if (text.back() != '\n')
        return std::nullopt;

    std::size_t pos = text.find('\n');
    if (text.substr(0, pos) != kHeader)
        return std::nullopt;
    ++pos;
    while (pos < text.size()) {
        // The text ends in "\n", so every line has one.
        const std::size_t end = text.find('\n', pos);
        std::optional<ProgramEntry> entry = parseLine(text.substr(pos, end - pos));
        if (!entry || list.append(std::move(*entry)) != ProgramList::InsertOutcome::Inserted)
            return std::nullopt;
        pos = end + 1;
    }
    return list;
}

void StoreFormat::escapeName(std::string_view name, std::string& out)
{
    for (const char c : name) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c; break;
        }
    }
}

std::optional<std::string> StoreFormat::unescapeName(std::string_view field)
{
    std::string name;
    name.reserve(field.size());
    std::size_t i = 0;
    while (i < field.size()) {
        // Copy the run up to the next byte that needs a look.
        std::size_t run = i;
        while (run < field.size() && field[run] != '\\' && field[run] != '\r' && field[run] != '\0')
            ++run;
        name.append(field.data() + i, run - i);
        if (run == field.size())
            break;
        if (field[run] != '\\' || run + 1 == field.size())
            return std::nullopt;  // a raw CR or NUL (the writer escapes them), or a lone backslash
        switch (field[run + 1]) {
        case '\\': name += '\\'; break;
        case 't': name += '\t'; break;
        case 'n': name += '\n'; break;
        case 'r': name += '\r'; break;
        case '0': name += '\0'; break;
        default: return std::nullopt;
        }
        i = run + 2;
    }
    return name;
}
