// The terminal's glyphs: a character that could steer the terminal or
// reorder the line is drawn as its escape, one visible cell a byte of it.

#include "platform/backend/terminal/GlyphLine.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The cells as text (each glyph's characters, ASCII and Latin-1 here) and the
// byte range every glyph stands for.
struct Drawn {
    std::string cells;
    std::string ranges;
};

Drawn draw(std::string_view text)
{
    Drawn drawn;
    const GlyphLine line(text);
    for (const Glyph& glyph : line.glyphs()) {
        for (std::size_t i = 0; glyph.chars[i] != 0; ++i)
            drawn.cells += glyph.chars[i] < 0x80 ? static_cast<char>(glyph.chars[i]) : '#';
        drawn.ranges += std::to_string(glyph.begin) + "-" + std::to_string(glyph.end) + " ";
    }
    return drawn;
}

class GlyphLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::setlocale(LC_CTYPE, nullptr);
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_CTYPE, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(GlyphLineTest, ControlsBidiAndBadBytesAreDrawnAsTheirEscapes)
{
    struct Row {
        const char* what;
        std::string text;
        Drawn drawn;
    };
    const Row rows[] = {
        {"plain", "ab", {"ab", "0-1 1-2 "}},
        {"a combining mark joins its letter", "e\u0301", {"e#", "0-3 "}},
        {"ESC", "a\x1B[", {"a\\x1B[", "0-1 1-2 1-2 1-2 1-2 2-3 "}},
        {"a C1 control", "a\u009Bb", {"a\\u009Bb", "0-1 1-3 1-3 1-3 1-3 1-3 1-3 3-4 "}},
        {"a right-to-left override after a letter", "a\u202Eb", {"a\\u202Eb", "0-1 1-4 1-4 1-4 1-4 1-4 1-4 4-5 "}},
        {"a bidi isolate first", "\u2067", {"\\u2067", "0-3 0-3 0-3 0-3 0-3 0-3 "}},
        {"a raw C1 byte",
            "\x9B"
            "b",
            {"\\x9Bb", "0-1 0-1 0-1 0-1 1-2 "}},
        {"a lead byte cut short", "\xE2\x82", {"\\xE2\\x82", "0-1 0-1 0-1 0-1 1-2 1-2 1-2 1-2 "}},
        {"a backslash stays one", "\\", {"\\", "0-1 "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Drawn drawn = draw(row.text);
        EXPECT_EQ(drawn.cells, row.drawn.cells);
        EXPECT_EQ(drawn.ranges, row.drawn.ranges);
    }
}

TEST_F(GlyphLineTest, TheCaretStandsBeforeAWholeEscape)
{
    const GlyphLine line("a\u202Eb");
    EXPECT_EQ(line.width(), 8);
    EXPECT_EQ(line.indexAt(1), 1u);   // before the escape's backslash
    EXPECT_EQ(line.indexAt(4), 7u);   // before b
    EXPECT_EQ(line.offsetOf(4), 1u);  // a press inside the escape: before the character
}

}  // namespace
