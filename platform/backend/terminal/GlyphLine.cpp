#include "platform/backend/terminal/GlyphLine.h"

#include "platform/base/EscapedText.h"

#include <curses.h>

#include <cwchar>

static_assert(Glyph::kMaxChars == CCHARW_MAX, "a glyph must fit one cchar_t");

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 character at text[pos]; sets length to the bytes it took
// (1 for a malformed byte, which yields kInvalid).
char32_t decode(std::string_view text, std::size_t pos, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t count = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3;
        value = lead & 0x07;
    } else {
        return kInvalid;
    }
    if (pos + count >= text.size())
        return kInvalid;  // cut short by the end of the text
    for (std::size_t i = 1; i <= count; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return kInvalid;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kInvalid;
    length = count + 1;
    return value;
}

// The escape a character is drawn as (escapedText's, so the terminal shows
// a name as quorvel-store does), or nothing for one drawn as itself. A
// backslash stays one: it steers nothing.
std::string escapeOf(std::string_view character, char32_t value)
{
    if ((value >= 0x20 && value < 0x7F) || value == '\\')
        return {};
    std::string escape = escapedText(character);
    return escape == character ? std::string() : escape;
}

}  // namespace

GlyphLine::GlyphLine(std::string_view utf8) : m_textSize(utf8.size())
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t length = 1;
        const char32_t value = decode(utf8, pos, length);
        if (const std::string escape = escapeOf(utf8.substr(pos, length), value); !escape.empty()) {
            // One cell a byte of the escape, each standing for the whole character.
            for (const char c : escape) {
                Glyph glyph;
                glyph.begin = pos;
                glyph.end = pos + length;
                glyph.chars[0] = static_cast<wchar_t>(c);
                m_glyphs.push_back(glyph);
            }
            pos += length;
            continue;
        }
        const int cells = value == kInvalid ? -1 : ::wcwidth(static_cast<wchar_t>(value));
        if (cells == 0 && !m_glyphs.empty()) {
            // A combining mark joins the glyph before it, as long as it has room.
            Glyph& base = m_glyphs.back();
            std::size_t used = 0;
            while (used < Glyph::kMaxChars && base.chars[used] != 0)
                ++used;
            if (used < Glyph::kMaxChars)
                base.chars[used] = static_cast<wchar_t>(value);
            base.end = pos + length;
            pos += length;
            continue;
        }
        Glyph glyph;
        glyph.begin = pos;
        glyph.end = pos + length;
        if (cells <= 0) {
            glyph.width = 1;
            glyph.chars[0] = L'?';
        } else {
            glyph.width = cells;
            glyph.chars[0] = static_cast<wchar_t>(value);
        }
        m_glyphs.push_back(glyph);
        pos += length;
    }
}

int GlyphLine::width(std::size_t first, std::size_t last) const
{
    int cells = 0;
    for (std::size_t i = first; i < last && i < m_glyphs.size(); ++i)
        cells += m_glyphs[i].width;
    return cells;
}

std::size_t GlyphLine::indexAt(std::size_t byteOffset) const
{
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        if (m_glyphs[i].begin >= byteOffset)
            return i;
    }
    return m_glyphs.size();
}

std::size_t GlyphLine::offsetOf(std::size_t index) const
{
    return index < m_glyphs.size() ? m_glyphs[index].begin : m_textSize;
}

std::vector<std::string_view> GlyphLine::wrap(std::string_view utf8, int maxCells)
{
    std::vector<std::string_view> lines;
    if (maxCells < 1)
        maxCells = 1;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t newline = utf8.find('\n', start);
        std::string_view paragraph
            = utf8.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // Cut the paragraph into lines that fit, at the last blank where there is one.
        while (true) {
            const GlyphLine line(paragraph);
            std::size_t fit = 0;
            int cells = 0;
            while (fit < line.size() && cells + line.glyphs()[fit].width <= maxCells)
                cells += line.glyphs()[fit++].width;
            if (fit == line.size()) {
                lines.push_back(paragraph);
                break;
            }
            std::size_t cut = line.offsetOf(fit);
            const std::size_t blank = paragraph.substr(0, cut + 1).rfind(' ');
            if (blank != std::string_view::npos && blank > 0)
                cut = blank;
            if (cut == 0)
                cut = line.glyphs()[0].end;  // a glyph wider than the line: take it alone
            lines.push_back(paragraph.substr(0, cut));
            std::size_t rest = cut;
            while (rest < paragraph.size() && paragraph[rest] == ' ')
                ++rest;
            paragraph = paragraph.substr(rest);
            if (paragraph.empty())
                break;
        }
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    return lines;
}
