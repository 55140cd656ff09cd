// Names that could steer a terminal reach none raw: every command that shows
// a name escapes it the same way.

#include "ToolTest.h"

namespace {

// Puts names with control characters, broken UTF-8 and bidi controls into a store and checks that
// list, show, duplicates, delete and diff print the same escaped form. Two entries of one service
// are needed, so that duplicates has a pair to show and delete has one to remove. The real delete
// comes last, because the commands before it expect both entries.
class EscapingTest : public ToolTest {};

struct NameCase {
    const char* what;
    std::string name;     // as the store holds it
    std::string escaped;  // as every command shows it
};

const NameCase kNames[] = {
    {"a C0 control", "A\x1B]0;title\x07", "A\\x1B]0;title\\x07"},
    {"DEL and a backslash", "A\x7F\\", "A\\x7F\\\\"},
    {"a C1 control as a character", "A\u0085B", "A\\u0085B"},
    {"CSI as a character", "\u009B31mRed", "\\u009B31mRed"},
    {"a raw C1 byte",
        "A\x9B"
        "31m",
        "A\\x9B31m"},
    {"a lone lead byte", "\xC3X", "\\xC3X"},
    {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
    {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"a sequence cut at the end", "Z\xE2\x82", "Z\\xE2\\x82"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"a right-to-left override", "\u202Eevil", "\\u202Eevil"},
    {"the bidi embeddings and overrides", "\u202A\u202B\u202C\u202D", "\\u202A\\u202B\\u202C\\u202D"},
    {"the bidi isolates", "\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
    {"neighbours of the escaped ranges", "\u00A0\u2029\u202F\u2065\u206A", "\u00A0\u2029\u202F\u2065\u206A"},
    {"plain UTF-8", "Ünï € 総合 😀", "Ünï € 総合 😀"},
};

TEST_F(EscapingTest, EveryCommandThatShowsANameEscapesItOneWay)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        TunProgDataTag one = satellite(1, "");
        one.strName = c.name.c_str();
        TunProgDataTag copy = one;  // the same service: a duplicate
        copy.nChannel = 2;
        writeStore({one, copy});
        // Makes sure that the entry holds the very bytes of the case, or the comparisons below
        // would prove nothing.
        ASSERT_EQ(std::string(one.strName.view()), c.name);
        writeFile(path("before.tsv"), readFile(storePath()));

        struct Shown {
            std::vector<std::string> args;
            // The text around the name is included, so a longer or partly escaped name does not
            // match.
            std::string expected;  // a part of the output
        };
        const Shown shown[] = {
            {{"list", "--tsv"}, "\n1\t" + c.escaped + "\tDVB-S2\t"},
            {{"list"}, "\n      1  " + c.escaped + "  "},
            {{"show", "1"}, "\nName: " + c.escaped + "\n"},
            {{"duplicates"}, "\n    1  \"" + c.escaped + "\"\n    2  \"" + c.escaped + "\"\n"},
            {{"delete", "--dry-run", "2"}, "2 deleted  \"" + c.escaped + "\"\n"},
        };
        for (const Shown& s : shown) {
            ToolResult result = run(s.args);
            EXPECT_EQ(result.status, 0) << s.args[0] << "\n" << result.err;
            EXPECT_NE(result.out.find(s.expected), std::string::npos) << s.args[0] << "\n" << result.out;
        }
        // The dry run above left the store alone; this run removes the copy, so diff has a name to
        // show.
        ASSERT_EQ(run({"delete", "2"}).status, 0);
        ToolResult diff = run({"diff", "before.tsv"});
        EXPECT_EQ(diff.status, 1) << diff.err;
        EXPECT_EQ(diff.out, "--- before.tsv\n+++ store\nremoved 2  \"" + c.escaped + "\"\n1 removed\n");
    }
}

}  // namespace
