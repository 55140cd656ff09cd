#include "boardlib/StoreReader.h"

#include "boardlib/StoreFormat.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The helpers are inlined into readLine by force: a call per field would cost
// more than the field.
[[gnu::always_inline]] inline unsigned digitAt(const char* p) noexcept
{
    return static_cast<unsigned char>(*p) - unsigned{'0'};  // above 9 for every other byte
}

// The digits in [start, end) that fit in limit, one at a time: for the rare
// number too long for the quick way.
bool valueOfLong(const char* start, const char* end, std::uint64_t limit, std::uint64_t& value) noexcept
{
    value = 0;
    for (const char* p = start; p != end; ++p) {
        value = value * 10 + digitAt(p);
        if (value > limit)
            return false;
    }
    return true;
}

// Plain decimal digits that fit in limit, then terminator; moves p past the
// terminator. Leading zeros are fine; a sign, a blank or an empty field are
// not. Every scan stops at the line's "\n" at the latest.
template <std::uint64_t limit, typename T>
[[gnu::always_inline]] inline bool readNumber(const char*& p, T& out, char terminator) noexcept
{
    const char* const start = p;
    unsigned digit = digitAt(p);
    if (digit > 9)
        return false;
    std::uint64_t value = digit;
    while ((digit = digitAt(++p)) <= 9)
        value = value * 10 + digit;
    // Up to 19 digits cannot wrap around; more are leading zeros or too large.
    if (p - start > 19 && !valueOfLong(start, p, limit, value))
        return false;
    if (value > limit || *p != terminator)
        return false;
    ++p;
    out = static_cast<T>(value);
    return true;
}

template <typename T>
[[gnu::always_inline]] inline bool readField(const char*& p, T& out) noexcept
{
    return readNumber<(std::uint64_t{1} << (8 * sizeof(T))) - 1>(p, out, '\t');
}

[[gnu::always_inline]] inline bool readFlag(const char*& p, BYTE& out) noexcept
{
    if ((p[0] != '0' && p[0] != '1') || p[1] != '\t')
        return false;
    out = static_cast<BYTE>(p[0] - '0');
    p += 2;
    return true;
}

// The fields of a line (or of the header row), separated by tabs.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::string_view rest = line;;) {
        const std::size_t tab = rest.find('\t');
        fields.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        rest.remove_prefix(tab + 1);
    }
}

// Why field `index` of a line, named `name` in the header, is not what the
// store has there (a number of its field's width, 0 or 1 for a flag, a
// channel from 1); "" when it is. value gets its value.
std::string numberFault(std::string_view field, std::size_t index, std::string_view name, std::uint64_t& value)
{
    // The widths, in record order after Channel and Name; 1 marks a flag.
    constexpr int kBits[] = {32, 32, 32, 16, 16, 16, 16, 8, 8, 32, 1, 1, 8, 16, 16, 16, 16, 16, 16, 8, 32, 32};
    const int bits = index == 0 ? 31 : kBits[index - 2];
    const std::uint64_t limit = bits == 1 ? 1 : (std::uint64_t{1} << bits) - 1;
    value = 0;
    bool ok = !field.empty();
    for (const char c : field) {
        ok = ok && c >= '0' && c <= '9' && value <= limit;
        value = ok ? value * 10 + static_cast<unsigned>(c - '0') : value;
    }
    ok = ok && value <= limit && (bits != 1 || field.size() == 1);
    if (!ok) {
        std::string shown(field.substr(0, 40));
        for (char& c : shown)
            c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        return "field " + std::string(name) + ": '" + shown + "' is not "
            + (bits == 1 ? std::string("0 or 1")
                         : "a number from " + std::string(index == 0 ? "1" : "0") + " to " + std::to_string(limit));
    }
    if (index == 0 && value < 1)
        return "field Channel: channel numbers start at 1";
    return std::string();
}

// Why a line that readLine refused is malformed, found by reading it again
// field by field: only ever run once, for the first bad line.
std::string diagnose(std::string_view line)
{
    const std::vector<std::string_view> names = splitFields(StoreFormat::header());
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() != names.size())
        return std::to_string(fields.size()) + " fields separated by tabs, a store line has "
            + std::to_string(names.size());
    std::string name;
    if (!StoreFormat::unescapeName(fields[1], name))
        return "field Name: a raw carriage return or NUL, or a backslash that starts no escape";
    std::uint64_t channel = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i == 1)
            continue;
        std::uint64_t value = 0;
        if (std::string fault = numberFault(fields[i], i, names[i], value); !fault.empty())
            return fault;
        if (i == 0)
            channel = value;
    }
    return "channel " + std::to_string(channel) + " is given twice";
}

}  // namespace

bool StoreReader::take(std::string_view piece)
{
    if (m_stage == Stage::Malformed)
        return false;
    // Only the last piece can lack the final "\n", and then the text does.
    if (piece.empty() || piece.back() != '\n') {
        ++m_line;
        return refuse("the last line does not end in a line break (a store cut short)");
    }
    const char* p = piece.data();
    const char* const end = p + piece.size();
    if (m_stage == Stage::Header) {
        // The first piece holds the whole first line.
        const std::string_view header = StoreFormat::header();
        m_line = 1;
        if (piece.size() <= header.size() || piece.substr(0, header.size()) != header || piece[header.size()] != '\n')
            return refuse("not the store's header row (Channel, Name, Frequency, ... separated by tabs)");
        p += header.size() + 1;
        m_stage = Stage::Lines;
    }
    while (p != end) {
        const char* const start = p;
        ++m_line;
        if (!readLine(p)) {
            const auto* lineEnd
                = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
            return refuse(diagnose(std::string_view(start, static_cast<std::size_t>(lineEnd - start))));
        }
    }
    return true;
}

void StoreReader::expect(std::size_t bytes)
{
    // Most lines take about 100 bytes; a few blocks more or less only move
    // where the list's storage grows.
    m_list.expect(bytes / 100);
}

std::optional<ProgramList> StoreReader::finish()
{
    if (m_stage == Stage::Malformed)
        return std::nullopt;
    return std::move(m_list);
}

bool StoreReader::readLine(const char*& at)
{
    // A copy of its own, kept in a register: stored through the reference,
    // it would go to memory at every byte, since the bytes read could be it.
    const char* p = at;
    int channel = 0;
    if (!readNumber<INT_MAX>(p, channel, '\t') || channel < 1)
        return false;

    const char* const nameStart = p;
    while (!StoreFormat::stopsName(*p))
        ++p;
    std::string_view name(nameStart, static_cast<std::size_t>(p - nameStart));
    if (*p == '\\') {
        // Escapes: unescape the whole field into m_name.
        while (*p != '\t' && *p != '\n')
            ++p;
        m_name.clear();
        if (!StoreFormat::unescapeName(std::string_view(nameStart, static_cast<std::size_t>(p - nameStart)), m_name))
            return false;
        name = m_name;
    }
    if (*p != '\t')
        return false;  // a raw CR or NUL, or the line ends after the name
    ++p;

    ProgramFields f;
    const bool ok = readField(p, f.frequency) && readField(p, f.standard) && readField(p, f.extraInfo)
        && readField(p, f.progNr) && readField(p, f.tsid) && readField(p, f.nwid) && readField(p, f.serviceId)
        && readField(p, f.modulation) && readField(p, f.fec) && readField(p, f.symbolrate) && readFlag(p, f.tone22kHz)
        && readFlag(p, f.verticalPos) && readField(p, f.progType) && readField(p, f.videoPid)
        && readField(p, f.audioPid) && readField(p, f.pmtPid) && readField(p, f.txtPid) && readField(p, f.subtitlingPid)
        && readField(p, f.dataPid) && readField(p, f.ipFilter) && readField(p, f.reserved1)
        && readNumber<UINT32_MAX>(p, f.reserved2, '\n');
    at = p;
    return ok && m_list.append(channel, f, name) == ProgramList::InsertOutcome::Inserted;
}

bool StoreReader::refuse(std::string reason)
{
    m_faultLine = m_line;
    m_faultReason = std::move(reason);
    return refuse();
}

bool StoreReader::refuse() noexcept
{
    m_stage = Stage::Malformed;
    m_list.clear();
    return false;
}
