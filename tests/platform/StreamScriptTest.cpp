// The scripted mode's stream: quoting of texts, the state dump, the message
// line, and lines that cannot be understood.

#include "TestDialogTemplate.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/StreamScript.h"
#include "platform/window/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace testdlg;
using namespace std::string_literals;

// The quoted form includes the surrounding double quotes.
struct QuoteRow {
    const char* name;
    std::string plain;
    std::string quoted;
};

TEST(StreamScript, QuoteEscapesAndUnescapeUndoesIt)
{
    const QuoteRow rows[] = {
        {"plain", "Das Erste HD", "\"Das Erste HD\""},
        {"empty", "", "\"\""},
        {"tab and newline", "a\tb\nc", "\"a\\tb\\nc\""},
        {"carriage return", "a\r\n", "\"a\\r\\n\""},
        {"quotes", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {"backslashes", "C:\\dir\\", "\"C:\\\\dir\\\\\""},
        {"a backslash before t", "\\t", "\"\\\\t\""},
        {"control bytes", "\x01\x1B[0m\x7F", "\"\\x01\\x1B[0m\\x7F\""},
        {"NUL", "a\0b"s, "\"a\\x00b\""},
        {"UTF-8 passes through", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"C1 controls as characters", "\u0085\u009B31m", "\"\\u0085\\u009B31m\""},
        {"raw C1 bytes",
            "\x85\x9B"
            "31m",
            "\"\\x85\\x9B31m\""},
        {"invalid UTF-8", "\xC3X\xC0\xAF\xED\xA0\x80\xE2\x82", "\"\\xC3X\\xC0\\xAF\\xED\\xA0\\x80\\xE2\\x82\""},
        {"bidi overrides and isolates", "\u202Eabc\u2066d\u2069", "\"\\u202Eabc\\u2066d\\u2069\""},
        {"a backslash before u", "\\u202E", "\"\\\\u202E\""},
    };
    for (const QuoteRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string quoted = StreamScript::quote(row.plain);
        EXPECT_EQ(quoted, row.quoted);
        // What a state dump shows between its quotes types back the same bytes.
        EXPECT_EQ(StreamScript::unescape(std::string_view(quoted).substr(1, quoted.size() - 2)), row.plain);
    }
}

TEST(StreamScript, UnescapeLeavesOtherBackslashesAlone)
{
    EXPECT_EQ(StreamScript::unescape("a\\qb"), "a\\qb");
    EXPECT_EQ(StreamScript::unescape("trailing\\"), "trailing\\");
    EXPECT_EQ(StreamScript::unescape("\\x4"), "\\x4");
    EXPECT_EQ(StreamScript::unescape("\\xZZ"), "\\xZZ");
    // Hex 41 is A and 6a is j; lower-case digits count too.
    EXPECT_EQ(StreamScript::unescape("\\x41\\x6a"), "Aj");
    EXPECT_EQ(StreamScript::unescape("\\u202"), "\\u202");
    EXPECT_EQ(StreamScript::unescape("\\u20G1"), "\\u20G1");
    EXPECT_EQ(StreamScript::unescape("\\u00e9"), "\u00E9");
}

TEST(StreamScript, PrintStateListsFocusAndEveryControlInTemplateOrder)
{
    TestDialog dlg;
    dlg.control(kEditA).setText("line\tone \"q\"");
    dlg.control(kCheck).setChecked(true);
    // Disabling OK shows that the dump reports the control's present state; control 14 is disabled
    // without any call here.
    dlg.window.enable(dlg.control(kOk), false);
    dlg.window.setFocus(&dlg.control(kEditB));

    std::ostringstream out;
    StreamScript::printState(dlg.window, out);
    EXPECT_EQ(out.str(),
        "state focus=11\n"
        "control 10 edit enabled \"line\\tone \\\"q\\\"\"\n"
        "control 11 edit enabled \"\"\n"
        "control 12 check enabled checked \"Check\"\n"
        "control 13 button enabled \"Press\"\n"
        "control 14 button disabled \"Never\"\n"
        "control 1 button disabled \"OK\"\n"
        "control 15 static enabled \"Label\"\n"
        "end\n");

    // With no focus the dump prints id 0. The stream is emptied first, so the first line found
    // belongs to the second dump.
    dlg.window.setFocus(nullptr);
    out.str("");
    StreamScript::printState(dlg.window, out);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "state focus=0");
}

// The text action has no id and goes to the focused edit: after "type 10" that is control 10,
// where \x21 adds "!" behind the text already typed. Key names are accepted as "shift+tab" and as
// "Space", though action words must be lower case.
TEST(StreamScript, ActionsReachTheDialog)
{
    TestDialog dlg;
    std::istringstream in("type 10 a\\tb\n"
                          "text \\x21\n"
                          "click 12\n"
                          "key shift+tab\n"
                          "key Space\n"
                          "close\n");
    std::ostringstream out;
    std::ostringstream errors;
    StreamScript script(in, out, errors);
    // runNext returns true for each action carried out. The close action only records IDCANCEL
    // here, so the loop calls once more, meets the end of the input and gets false, which is why
    // an error is expected below.
    while (script.runNext(dlg.window)) {}
    EXPECT_EQ(dlg.control(kEditA).text(), "a\tb!");
    EXPECT_TRUE(dlg.control(kCheck).checked());
    EXPECT_EQ(dlg.focusId(), kEditB);  // Shift+Tab from the check box; Space typed a blank there
    EXPECT_EQ(dlg.control(kEditB).text(), " ");
    // Only the click and the close send commands; moving the focus and typing a blank send none.
    EXPECT_EQ(dlg.host.commands, (std::vector<UINT>{kCheck, IDCANCEL}));
    EXPECT_EQ(errors.str(), "the input ended before the dialog did\n");
}

// Both strings lack the newline, which the test adds.
struct BadLineRow {
    const char* line;
    const char* error;
};

TEST(StreamScript, ALineThatCannotBeUnderstoodIsReportedWithItsNumberAndEndsTheScript)
{
    // A missing word is reported as an empty one, ''. Control 13 exists but is a button, so type
    // refuses it just as it refuses an unknown id. The ESC byte is repeated in its escaped form,
    // not raw.
    const BadLineRow rows[] = {
        {"frobnicate 13", "script line 4: unknown action 'frobnicate'"},
        {"Click 13", "script line 4: unknown action 'Click'"},
        {"click 999", "script line 4: no control with id '999'"},
        {"click abc", "script line 4: no control with id 'abc'"},
        {"click", "script line 4: no control with id ''"},
        {"type 13 x", "script line 4: no edit with id '13'"},
        {"type 4711 x", "script line 4: no edit with id '4711'"},
        {"key Hyper+Q", "script line 4: unknown key 'Hyper+Q'"},
        {"key Shift+", "script line 4: unknown key 'Shift+'"},
        {"key", "script line 4: unknown key ''"},
        {"close now", "script line 4: extra words after 'close': 'now'"},
        {"state all", "script line 4: extra words after 'state': 'all'"},
        {"close \x1B[2J", "script line 4: extra words after 'close': '\\x1B[2J'"},
    };
    for (const BadLineRow& row : rows) {
        SCOPED_TRACE(row.line);
        TestDialog dlg;
        // A dump, a blank line and a comment come first: they count as lines.
        std::istringstream in("state\n\n# a comment\n"s + row.line + "\nclick 13\n");
        std::ostringstream out;
        std::ostringstream errors;
        StreamScript script(in, out, errors);
        HeadlessBackend backend(script);
        // The backend reports a script that stops on a bad line as lost input, not as a dialog
        // that ended.
        EXPECT_EQ(backend.runDialog(dlg.window), LoopEnd::InputLost);
        EXPECT_EQ(errors.str(), std::string(row.error) + "\n");
        EXPECT_TRUE(dlg.host.commands.empty()) << "the line after the bad one ran";
        EXPECT_EQ(out.str().rfind("state focus=", 0), 0u);
    }
}

// If the trailing blanks counted as words, both lines would fail as having extra words and runNext
// would return false.
TEST(StreamScript, BlanksAfterAWordlessActionAreNoWords)
{
    TestDialog dlg;
    std::istringstream in("state \t\nclose \n");
    std::ostringstream out;
    std::ostringstream errors;
    StreamScript script(in, out, errors);
    EXPECT_TRUE(script.runNext(dlg.window));
    EXPECT_TRUE(script.runNext(dlg.window));
    EXPECT_EQ(dlg.host.commands, std::vector<UINT>{IDCANCEL});
    EXPECT_EQ(out.str().rfind("state focus=", 0), 0u);
}

// The limit applies to the word's own bytes, before escaping. With 199 k's, a three-byte euro sign
// would end at 202, so the cut at 200 falls inside it and moves back to 199. The byte \x01 fits as
// the 200th and is then written as four characters; the z after it is dropped.
TEST(StreamScript, AHugeBadLineIsRepeatedCutTo200Bytes)
{
    struct Row {
        const char* name;
        std::string line;
        std::string echoed;
    };
    const std::string a200(200, 'a');
    const std::string euro = "\xE2\x82\xAC";  // 3 bytes
    const Row rows[] = {
        // NOLINTNEXTLINE(bugprone-string-constructor): a huge line is the point
        {"10 MB action", std::string(10'000'000, 'x'), std::string(200, 'x') + "..."},
        {"exactly 200 bytes", "click " + a200, a200},
        {"201 bytes", "click " + a200 + "b", a200 + "..."},
        {"cut inside a character backs up to its start", "key " + std::string(199, 'k') + euro,
            std::string(199, 'k') + "..."},
        {"a control byte counts as one byte", "key " + std::string(199, 'k') + "\x01z",
            std::string(199, 'k') + "\\x01..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestDialog dlg;
        std::istringstream in(row.line + "\n");
        std::ostringstream out;
        std::ostringstream errors;
        StreamScript script(in, out, errors);
        EXPECT_FALSE(script.runNext(dlg.window));
        const std::string error = errors.str();
        // The first single quote opens the repeated word, so comparing from there leaves the
        // wording before it out of the test.
        const auto open = error.find('\'');
        // Must stop the test here, as substr would throw on npos. The failure text is itself cut,
        // since the error could hold the whole 10 MB line.
        ASSERT_NE(open, std::string::npos) << error.substr(0, 300);
        EXPECT_EQ(error.substr(open), "'" + row.echoed + "'\n");
        // Bounds the whole message, wording included: a click row takes 34 bytes of wording, 203
        // of cut word, two quotes and a newline, 240 in all.
        EXPECT_LT(error.size(), 300u);
    }
}

// MB_ICONEXCLAMATION is named "warning" and a box without an icon "none". The input stream stays
// empty because showing a message reads no action. The raw string ends in a newline, so each
// message must finish its own line.
TEST(StreamScript, AMessageLineNamesTheIconThenQuotesCaptionAndText)
{
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream errors;
    StreamScript script(in, out, errors);
    script.messageBoxShown(MessageBoxWindow("quorvel", "Error on \"X\"", MB_OK | MB_ICONEXCLAMATION));
    script.messageBoxShown(MessageBoxWindow("probe", "plain", MB_OK));
    EXPECT_EQ(out.str(), R"(message warning "quorvel" "Error on \"X\""
message none "probe" "plain"
)");
}

// Blank lines, lines of spaces and comments are passed over within one call: the second runNext
// skips all three, reaches the end and returns false.
TEST(StreamScript, TheEndOfInputEndsTheScriptAndSaysWhy)
{
    TestDialog dlg;
    std::istringstream in("click 13\n\n   \n# done\n");
    std::ostringstream out;
    std::ostringstream errors;
    StreamScript script(in, out, errors);
    EXPECT_TRUE(script.runNext(dlg.window));
    EXPECT_FALSE(script.runNext(dlg.window));
    EXPECT_EQ(dlg.host.commands, std::vector<UINT>{kButton});
    EXPECT_EQ(errors.str(), "the input ended before the dialog did\n");
}

}  // namespace
