#include "formats/TextLines.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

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

// Printable ASCII, tabs and line ends, by far the most of any channel file,
// eight bytes at a time from text[i] (eight bytes are there): how many of
// them are such bytes before the first that is not, 8 when all are; the
// line breaks among them are counted into line and lineStart. Each byte is
// flagged exactly (no carry crosses bytes) when it is below ' ', DEL, or
// not ASCII; the flagged tabs, CRs and LFs are dealt with here, anything
// else stops the word at that byte.
std::size_t plainWordBytes(std::string_view text, std::size_t i, std::size_t& line, std::size_t& lineStart)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t low7 = word & ~highs;
    const std::uint64_t belowSpace = ~((low7 + ones * 0x60) | word) & highs;
    const std::uint64_t del = (low7 + ones) & highs;
    for (std::uint64_t flagged = belowSpace | del | (word & highs); flagged != 0; flagged &= flagged - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(flagged) / 8);
        const char c = text[i + at];
        if (c == '\n') {
            ++line;
            lineStart = i + at + 1;
        } else if (c != '\t' && c != '\r') {
            return at;
        }
    }
    return 8;
}

}  // namespace

std::optional<ChannelFileError> findTextProblem(std::string_view text)
{
    const auto fault = [](std::size_t line, std::string message) {
        return std::optional<ChannelFileError>(ChannelFileError{line, std::move(message)});
    };
    std::size_t line = 1;
    std::size_t lineStart = 0;
    bool blank = true;
    for (std::size_t i = 0; i < text.size();) {
        // Until the first byte that is not blank, every byte goes the
        // byte-wise way below.
        if (!blank && i + 8 <= text.size() && i + 8 - lineStart < kMaxLineLength) {
            const std::size_t plain = plainWordBytes(text, i, line, lineStart);
            i += plain;
            if (plain == 8)
                continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c > 0x20 && c < 0x7F && i - lineStart < kMaxLineLength) {
            blank = false;
            ++i;
            continue;
        }
        if (c == '\n') {
            ++line;
            lineStart = ++i;
            continue;
        }
        if (i - lineStart >= kMaxLineLength)
            return fault(line, "line longer than " + std::to_string(kMaxLineLength) + " bytes");
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F)
            return fault(line, "binary data (control byte " + std::to_string(c) + "), not a channel file");
        const std::size_t length = utf8Length(text, i);
        if (length == 0)
            return fault(line, "not UTF-8 text (convert the file, e.g. with iconv -f ISO-8859-1 -t UTF-8)");
        if (c != ' ' && c != '\t' && c != '\r')
            blank = false;
        i += length;
    }
    if (blank)
        return ChannelFileError{0, "empty file: no channels"};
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
    // Eight bytes at a time: fields are a few bytes long, shorter than what
    // a call to memchr per field would cost.
    fields.clear();
    const char* const data = text.data();
    const std::size_t size = text.size();
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(separator);
    std::size_t start = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, sizeof word);
        // Each byte equal to the separator becomes 0, then is flagged
        // exactly (no carry crosses bytes).
        const std::uint64_t x = word ^ pattern;
        for (std::uint64_t hits = ~(((x & ~highs) + ~highs) | x) & highs; hits != 0; hits &= hits - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
            fields.emplace_back(data + start, at - start);
            start = at + 1;
        }
    }
    for (; i < size; ++i) {
        if (data[i] == separator) {
            fields.emplace_back(data + start, i - start);
            start = i + 1;
        }
    }
    fields.emplace_back(data + start, size - start);
}
