#include "formats/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Length of the UTF-8 sequence starting at text[i], 0 when it is not valid
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int minimum = 0;
    unsigned int value = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Whether the bytes from i to i + count all lie within the line length
// limit of the line that starts at lineStart (or of a later line).
bool withinLimit(std::size_t i, std::size_t count, std::size_t lineStart)
{
    return i + count - lineStart < kMaxLineLength;
}

// Printable ASCII, tabs and line ends are by far the most of any channel
// file: skipPlainBytes passes over them several bytes at a time from
// text[i], as long as they lie within the line length limit, and returns
// where the byte-wise checks must go on (at the first other byte, near the
// limit, or near the end); lineStart follows the line feeds passed.
#if defined(__SSE2__)
std::size_t skipPlainBytes(std::string_view text, std::size_t i, std::size_t& lineStart)
{
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= text.size() && withinLimit(i, 16, lineStart)) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // Below ' ' as signed bytes: the control bytes and every byte of
        // 0x80 or more.
        const __m128i special = _mm_or_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpeq_epi8(bytes, del));
        const __m128i feeds = _mm_cmpeq_epi8(bytes, lf);
        const __m128i allowed
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, cr)), feeds);
        const auto other = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(allowed, special)));
        auto breaks = static_cast<unsigned>(_mm_movemask_epi8(feeds));
        const unsigned plain = other == 0 ? 16 : static_cast<unsigned>(std::countr_zero(other));
        breaks &= plain == 16 ? 0xFFFFu : (1u << plain) - 1;
        if (breaks != 0)
            lineStart = i + 32 - static_cast<std::size_t>(std::countl_zero(breaks));
        i += plain;
        if (plain != 16)
            return i;
    }
    return i;
}
#else
std::size_t skipPlainBytes(std::string_view text, std::size_t i, std::size_t& lineStart)
{
    // Eight bytes at a time. Each byte is flagged exactly (no carry crosses
    // bytes) when it is below ' ', DEL, or not ASCII; the flagged tabs, CRs
    // and LFs are dealt with here, anything else stops the walk there.
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    while (i + 8 <= text.size() && withinLimit(i, 8, lineStart)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t low7 = word & ~highs;
        const std::uint64_t belowSpace = ~((low7 + ones * 0x60) | word) & highs;
        const std::uint64_t del = (low7 + ones) & highs;
        for (std::uint64_t flagged = belowSpace | del | (word & highs); flagged != 0; flagged &= flagged - 1) {
            const auto at = static_cast<std::size_t>(std::countr_zero(flagged) / 8);
            const char c = text[i + at];
            if (c == '\n')
                lineStart = i + at + 1;
            else if (c != '\t' && c != '\r')
                return i + at;
        }
        i += 8;
    }
    return i;
}
#endif

}  // namespace

std::optional<ChannelFileError> findTextProblem(std::string_view text)
{
    // The line of a problem is counted only when there is one.
    const auto fault = [text](std::size_t at, std::string message) {
        const std::string_view before = text.substr(0, at);
        const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
        return std::optional<ChannelFileError>(ChannelFileError{line, std::move(message)});
    };
    std::size_t lineStart = 0;
    bool blank = true;
    for (std::size_t i = 0; i < text.size();) {
        // Until the first byte that is not blank, every byte goes the
        // byte-wise way below.
        if (!blank) {
            i = skipPlainBytes(text, i, lineStart);
            if (i == text.size())
                break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c > 0x20 && c < 0x7F && i - lineStart < kMaxLineLength) {
            blank = false;
            ++i;
            continue;
        }
        if (c == '\n') {
            lineStart = ++i;
            continue;
        }
        if (i - lineStart >= kMaxLineLength)
            return fault(i, "line longer than " + std::to_string(kMaxLineLength) + " bytes");
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F)
            return fault(i, "binary data (control byte " + std::to_string(c) + "), not a channel file");
        const std::size_t length = utf8Length(text, i);
        if (length == 0)
            return fault(i, "not UTF-8 text (convert the file, e.g. with iconv -f ISO-8859-1 -t UTF-8)");
        if (c != ' ' && c != '\t' && c != '\r')
            blank = false;
        i += length;
    }
    if (blank)
        return ChannelFileError{0, "empty file: no channels"};
    return std::nullopt;
}

std::optional<std::string> findNameProblem(std::string_view name)
{
    if (name.size() > kMaxNameLength)
        return "the name is longer than " + std::to_string(kMaxNameLength)
            + " bytes, too long for a channel file's line";
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r')
            return std::string("the name holds a line break, which no channel file's line can");
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return "the name holds control byte " + std::to_string(c) + ", which a channel file cannot";
        const std::size_t length = utf8Length(name, i);
        if (length == 0)
            return std::string("the name is not valid UTF-8, which a channel file must be");
        i += length;
    }
    return std::nullopt;
}

bool LineCursor::next(std::string_view& line)
{
    if (m_rest.empty())
        return false;
    const std::size_t end = m_rest.find('\n');
    line = m_rest.substr(0, end);
    m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++m_number;
    return true;
}

void splitFields(std::string_view text, char separator, std::vector<std::string_view>& fields)
{
    // Several bytes at a time: fields are a few bytes long, shorter than
    // what a call to memchr per field would cost.
    fields.clear();
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    std::size_t i = 0;
    const auto hit = [&](std::size_t at) {
        fields.emplace_back(data + start, at - start);
        start = at + 1;
    };
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(separator);
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        for (auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern))); hits != 0;
             hits &= hits - 1)
            hit(i + static_cast<std::size_t>(std::countr_zero(hits)));
    }
#else
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(separator);
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, sizeof word);
        // Each byte equal to the separator becomes 0, then is flagged
        // exactly (no carry crosses bytes).
        const std::uint64_t x = word ^ pattern;
        for (std::uint64_t hits = ~(((x & ~highs) + ~highs) | x) & highs; hits != 0; hits &= hits - 1)
            hit(i + static_cast<std::size_t>(std::countr_zero(hits) / 8));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == separator)
            hit(i);
    }
    fields.emplace_back(data + start, size - start);
}
