#include "boardlib/StoreReader.h"

#include "boardlib/StoreFormat.h"

#include <climits>
#include <cstdint>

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

}  // namespace

bool StoreReader::take(std::string_view piece)
{
    if (m_stage == Stage::Malformed)
        return false;
    // Only the last piece can lack the final "\n", and then the text does.
    if (piece.empty() || piece.back() != '\n')
        return refuse();
    const char* p = piece.data();
    const char* const end = p + piece.size();
    if (m_stage == Stage::Header) {
        // The first piece holds the whole first line.
        const std::string_view header = StoreFormat::header();
        if (piece.size() <= header.size() || piece.substr(0, header.size()) != header || piece[header.size()] != '\n')
            return refuse();
        p += header.size() + 1;
        m_stage = Stage::Lines;
    }
    while (p != end) {
        if (!readLine(p))
            return refuse();
    }
    return true;
}

std::optional<ProgramList> StoreReader::finish()
{
    if (m_stage == Stage::Malformed)
        return std::nullopt;
    return std::move(m_list);
}

bool StoreReader::readLine(const char*& p)
{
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
    return ok && m_list.append(channel, f, name) == ProgramList::InsertOutcome::Inserted;
}

bool StoreReader::refuse() noexcept
{
    m_stage = Stage::Malformed;
    m_list.clear();
    return false;
}
