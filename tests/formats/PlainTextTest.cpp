// The plain-text checks every channel file passes first: empty, binary,
// not UTF-8, a line too long. Each text's first problem, at its line, and
// nothing for plain text; problems near the start, the middle and the end
// of a text, next to line ends of every kind and at the line length limit.

#include "FormatsTestSupport.h"

#include "formats/TextLines.h"

#include <algorithm>
#include <optional>

namespace {

// A text and its first problem. Where problem is nullptr the text must pass, and line is not
// looked at.
struct TextCase {
    const char* what;
    std::string text;
    std::size_t line;     // of the problem
    const char* problem;  // part of its message; nullptr: none
};

std::string longLine(std::size_t length)
{
    return std::string(length, 'a');
}

constexpr const char* kEmpty = "empty file";
// Ends before the byte's number so that it fits whichever control byte is met. The cases that
// spell the number out include the closing bracket, which keeps "control byte 1)" from matching
// byte 127.
constexpr const char* kBinary = "binary data (control byte ";
constexpr const char* kNotUtf8 = "not UTF-8 text";
// Names the limit as a number while the cases build their lines from kMaxLineLength, so the two
// have to agree.
constexpr const char* kTooLong = "line longer than 65536 bytes";

// clang-format off
const TextCase kTexts[] = {
    {"nothing",                         "",                                                  0, kEmpty},
    {"blank lines of every kind",       "  \n\t\n\r\n \n",                                   0, kEmpty},
    {"one character after blank lines", "\n\n\n\n\n\n\n\nx",                                 0, nullptr},
    {"one character before blanks",     "x\n \n\t\n\n\n\n",                                  0, nullptr},
    {"CRLF line ends",                  "A:1\r\nB:2\r\n\r\nC:3\r\n",                         0, nullptr},
    {"two-, three- and four-byte UTF-8", "K\xc3\xb6ln\n\xe7\x94\xb5\xe8\xa7\x86\n\xf0\x9f\x93\xba\n", 0, nullptr},
    {"NUL first",                       std::string("\0first\n", 7),                         1, "binary data (control byte 0)"},
    {"NUL in a line",                   std::string("a\nb\nc\0\nd\n", 9),                    3, "binary data (control byte 0)"},
    {"NUL last, no line end",           std::string("a\nb\nc\nd\0", 8),                      4, "binary data (control byte 0)"},
    {"control byte after blank lines",  "a\nb\n\n\n\x01\n",                                  5, "binary data (control byte 1)"},
    {"DEL",                             "a\nb\nc\x7f\n",                                     3, "binary data (control byte 127)"},
    {"escape sequence",                 "a\n\x1b[0m\n",                                      2, "binary data (control byte 27)"},
    {"Latin-1",                         "a\nb\nK\xf6ln\n",                                   3, kNotUtf8},
    {"a sequence cut by a line end",    "a\nb\n\xc3\n\xb6\n",                                3, kNotUtf8},
    {"a sequence one byte short",       "a\n\xe2\x82\nb\n",                                  2, kNotUtf8},
    {"a lead byte above U+10FFFF",      "a\n\xf5\x80\x80\x80\n",                             2, kNotUtf8},
    {"an overlong form",                "a\n\xc0\xaf\n",                                     2, kNotUtf8},
    {"a surrogate",                     "a\n\xed\xa0\x80\n",                                 2, kNotUtf8},
    {"a value above U+10FFFF",          "a\nb\n\xf4\x90\x80\x80\n",                          3, kNotUtf8},
    {"the first of two problems",       "a\nbad \xff here\nand \x02 here\n",                 2, kNotUtf8},
    {"a line at the limit",             "ok\n" + longLine(kMaxLineLength) + "\nok\n",        0, nullptr},
    {"a line one byte over",            "ok\n" + longLine(kMaxLineLength + 1) + "\nok\n",    2, kTooLong},
    {"its CR counts",                   "ok\n" + longLine(kMaxLineLength) + "\r\nok\n",      2, kTooLong},
    {"a character begun at the limit",  "ok\n" + longLine(kMaxLineLength - 1) + "\xc3\xb6\nok\n", 0, nullptr},
    {"too long before a control byte",  "ok\nok\nok\n" + longLine(3 * kMaxLineLength) + "\x01\n", 4, kTooLong},
    {"too long without a line end",     "\n\n \n" + longLine(kMaxLineLength + 1),            4, kTooLong},
};
// clang-format on

TEST(PlainText, EachTextGivesItsFirstProblemAtItsLine)
{
    for (const TextCase& test : kTexts) {
        SCOPED_TRACE(test.what);
        const std::optional<ChannelFileError> problem = findTextProblem(test.text);
        if (!test.problem) {
            // The message is built only when the check fails, which is when problem holds a value
            // to read.
            EXPECT_FALSE(problem) << problem->line << ": " << problem->message;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->line, test.line);
        EXPECT_NE(problem->message.find(test.problem), std::string::npos) << problem->message;
    }
}

// A problem in the middle of a fixture, which is long enough for the word
// at a time checks to meet it at any byte of a word.
TEST(PlainText, AProblemHalfwayThroughAFixtureIsFoundAtItsLine)
{
    struct Bad {
        std::string_view bytes;
        const char* problem;
    };
    // NUL needs its length given, or the view would be empty. \xe9 opens a three-byte character
    // and is wrong only because an ASCII byte follows it in the text; \xc3 brings its own wrong
    // successor, the bracket.
    const Bad kBad[] = {{std::string_view("\0", 1), kBinary}, {"\xe9", kNotUtf8}, {"\xc3(", kNotUtf8}};
    for (const char* name : {"channels.conf", "channels.dvbv5", "channels.zap"}) {
        const std::string text = readFixture(name);
        // The fixture has to pass unchanged, so that a problem found later can only be the
        // inserted one.
        ASSERT_FALSE(findTextProblem(text)) << name;
        // Eight neighbouring offsets, to meet each byte position of an eight-byte word. Some may
        // fall together where the loop below skips a character.
        for (std::size_t shift = 0; shift < 8; ++shift) {
            for (const Bad& bad : kBad) {
                // Between two characters, not inside one.
                std::size_t at = text.size() / 2 + shift;
                // Splitting a character would make the text invalid UTF-8 before the inserted NUL
                // is reached, and could hand \xe9 the continuation bytes it must lack. The cast is
                // needed where char is signed, as no value would reach 0x80. At the end of the
                // string the index gives NUL, which stops the loop, but the start must lie within
                // the text: 13 bytes or more.
                while (static_cast<unsigned char>(text[at]) >= 0x80)
                    ++at;
                std::string broken = text;
                broken.insert(at, bad.bytes);
                const auto line = static_cast<std::size_t>(std::count(
                                      broken.begin(), broken.begin() + static_cast<std::ptrdiff_t>(at), '\n'))
                    + 1;
                const std::optional<ChannelFileError> problem = findTextProblem(broken);
                ASSERT_TRUE(problem) << name << " at " << at;
                EXPECT_EQ(problem->line, line) << name << " at " << at;
                EXPECT_NE(problem->message.find(bad.problem), std::string::npos) << problem->message;
            }
        }
    }
}

}  // namespace
