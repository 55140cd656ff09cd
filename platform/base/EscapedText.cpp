/*
 * Rewrites text so that control bytes, invalid UTF-8 and reordering characters appear as visible
 * backslash escapes. The main loop copies plain ASCII in runs, then handles one byte or one whole
 * character at a time, with utf8Length deciding which. escapeBoundary works on the finished output
 * and relies on the escape lengths written here, so a new escape form must be added there too.
 */
#include "platform/base/EscapedText.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

unsigned byteAt(std::string_view text, std::size_t at) noexcept
{
    return static_cast<unsigned char>(text[at]);
}

bool isContinuation(unsigned byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// The code point of a valid sequence of length bytes at the start of text.
std::uint32_t codePoint(std::string_view text, std::size_t length) noexcept
{
    // Indexed by sequence length, the mask strips the length bits from the lead byte. E2 80 AE
    // gives 2, then 0x80, then 0x202E.
    static constexpr unsigned kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t value = byteAt(text, 0) & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (byteAt(text, i) & 0x3F);
    return value;
}

// Characters a terminal obeys (C1) or that reorder the text after them.
bool isShownEscaped(std::uint32_t character) noexcept
{
    return (character >= 0x80 && character <= 0x9F) || (character >= 0x202A && character <= 0x202E)
        || (character >= 0x2066 && character <= 0x2069);
}

bool isPlainAscii(char c, Quotes quotes) noexcept
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F && c != '\\' && (c != '"' || quotes == Quotes::Kept);
}

void appendAsciiEscape(char c, std::string& out)
{
    switch (c) {
    case '\\':
        out += "\\\\";
        break;
    // Reached only with Quotes::Escaped; otherwise isPlainAscii lets the quote through in a run.
    case '"':
        out += "\\\"";
        break;
    case '\t':
        out += "\\t";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    // Always two digits, so a digit in the following text cannot be read as part of the escape:
    // byte 0x1B becomes \x1B.
    default: {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    }
}

void appendCodePointEscape(std::uint32_t character, std::string& out)
{
    out += "\\u";
    // Four digits are enough, since isShownEscaped picks nothing above U+2069.
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(character >> shift) & 0xF];
}

}  // namespace

std::size_t utf8Length(std::string_view text) noexcept
{
    if (text.empty())
        return 0;
    const unsigned lead = byteAt(text, 0);
    std::size_t length = 0;
    unsigned low = 0x80;   // the range of the second byte, narrowed where
    unsigned high = 0xBF;  // overlong forms, surrogates or > U+10FFFF start
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Continuation bytes cannot lead, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
        // upwards would exceed U+10FFFF.
        return 0;
    }
    // The size test comes first, so a sequence cut off by the end of text gives 0 and nothing is
    // read past it.
    if (text.size() < length || byteAt(text, 1) < low || byteAt(text, 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byteAt(text, i)))
            return 0;
    }
    return length;
}

void appendEscapedText(std::string_view text, std::string& out, Quotes quotes)
{
    while (!text.empty()) {
        // The plain ASCII up to the next byte that needs a look, in one piece.
        std::size_t run = 0;
        while (run < text.size() && isPlainAscii(text[run], quotes))
            ++run;
        out.append(text.substr(0, run));
        text.remove_prefix(run);
        if (text.empty())
            break;
        if (byteAt(text, 0) < 0x80) {
            appendAsciiEscape(text.front(), out);
            text.remove_prefix(1);
            continue;
        }
        const std::size_t length = utf8Length(text);
        if (length == 0) {
            appendAsciiEscape(text.front(), out);  // \xHH: not UTF-8
            // Drop only this byte and try again at the next, so valid text after a broken sequence
            // survives: E2 80 41 comes out as \xE2\x80A.
            text.remove_prefix(1);
        } else if (const std::uint32_t character = codePoint(text, length); isShownEscaped(character)) {
            appendCodePointEscape(character, out);
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
}

std::size_t escapeBoundary(std::string_view escaped, std::size_t limit) noexcept
{
    std::size_t at = 0;
    while (at < limit && at < escaped.size()) {
        std::size_t length = 1;
        if (escaped[at] == '\\' && at + 1 < escaped.size())
            length = escaped[at + 1] == 'x' ? 4 : escaped[at + 1] == 'u' ? 6 : 2;
        if (at + length > limit)
            break;
        at += length;
    }
    return std::min(at, limit);
}

std::string escapedText(std::string_view text, Quotes quotes)
{
    std::string out;
    out.reserve(text.size());
    appendEscapedText(text, out, quotes);
    return out;
}
