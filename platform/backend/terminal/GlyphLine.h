#pragma once
// A line of UTF-8 text cut into what the terminal draws: one glyph per cell
// group, a base character with any combining marks after it, each with its
// width in cells and the bytes of the text it came from.
//
// The text is always read as UTF-8, whatever the locale says. What
// escapedText (platform/base/EscapedText.h) escapes, but for a backslash, is
// drawn as its escape, as quorvel-store shows it: a control character (C0,
// DEL, C1), a bidi control and a malformed byte become one cell a byte of
// "\x1B", "\u202E", ..., every cell standing for the whole character, so
// that nothing steers the terminal or reorders the line and the caret never
// lands inside a character. Widths come from wcwidth in the current locale:
// other characters the locale cannot show (wcwidth < 0: anything beyond
// ASCII in a non-UTF-8 locale) are drawn as one '?' each.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

struct Glyph {
    // Matches ncurses' CCHARW_MAX: a base and up to four combining marks.
    static constexpr std::size_t kMaxChars = 5;

    std::size_t begin = 0;  // byte range in the text
    std::size_t end = 0;
    int width = 1;                               // 1 or 2 cells
    std::array<wchar_t, kMaxChars + 1> chars{};  // null-terminated
};

class GlyphLine {
public:
    explicit GlyphLine(std::string_view utf8);

    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    std::size_t size() const { return m_glyphs.size(); }
    // Cells of glyphs [first, last).
    int width(std::size_t first, std::size_t last) const;
    int width() const { return width(0, m_glyphs.size()); }

    // The index of the glyph a caret at byteOffset stands before: the first
    // glyph starting at or after it (size() at the end of the text).
    std::size_t indexAt(std::size_t byteOffset) const;
    // The byte offset of the caret before glyph index (the text's end for size()).
    std::size_t offsetOf(std::size_t index) const;

    // Splits text into lines of at most maxCells cells, breaking at blanks
    // where it can and at newlines always.
    static std::vector<std::string_view> wrap(std::string_view utf8, int maxCells);

private:
    std::vector<Glyph> m_glyphs;
    std::size_t m_textSize = 0;
};
