#pragma once
// The scripted mode's input: one user action a line, read from a stream, with
// every message box, state dump and the dialog's end written to another.
//
//   type ID TEXT    click into edit ID, select all, type TEXT over it
//                   (TEXT is the rest of the line; \t \n \r \\ \" \xHH
//                   and \uHHHH are escapes, as in the output's quoted texts)
//   text TEXT       type TEXT at the caret of the focused edit
//   click ID        click control ID (press a button, toggle a check box,
//                   focus an edit)
//   key NAME        press a key: Tab, Shift+Tab, Enter, Escape, Space,
//                   Insert, Left, Home, Backspace, Delete, F1..F12, ...
//   close           a close request (close box, Alt+F4)
//   state           print the dialog's state
//   # ...           a comment; blank lines are ignored
// Words after close or state make the line a bad one.
//
// Output lines:
//   message ICON "CAPTION" "TEXT"               a message box (answered OK);
//                                               ICON: warning or none
//   state focus=ID                              then one line a control:
//   control ID KIND enabled|disabled [checked|unchecked] "TEXT"
//   end                                         the end of a state dump
//   ended RESULT                                the dialog ended
// A line that cannot be understood is reported on the error stream with its
// line number and ends the script; so is the end of the input while the
// dialog is still open. A report repeats at most 200 bytes of the line's
// words (cut at a character boundary and marked "..."), with control bytes
// escaped as quote() does.

#include "platform/backend/headless/ScriptSource.h"

#include <iosfwd>
#include <string>
#include <string_view>

class StreamScript : public ScriptSource {
public:
    StreamScript(std::istream& input, std::ostream& output, std::ostream& errors);

    bool runNext(DialogWindow& dialog) override;
    void messageBoxShown(const MessageBoxWindow& box) override;
    void dialogEnded(const DialogWindow& dialog) override;

    // The dialog's state in the output format above.
    static void printState(const DialogWindow& dialog, std::ostream& output);
    // TEXT in double quotes, escaped as escapedText does with Quotes::Escaped
    // (platform/base/EscapedText.h): \" \\ \t \n \r, \xHH for other
    // control bytes and bytes that are not UTF-8, \uHHHH for C1 controls and
    // bidi controls.
    static std::string quote(std::string_view text);
    // The script's escapes undone: \t \n \r \\ \" \xHH and \uHHHH (a
    // character that is no surrogate, as UTF-8), every one that quote
    // writes; any other backslash stands for itself.
    static std::string unescape(std::string_view text);
    // Text as an error message repeats it: the first 200 bytes (whole UTF-8
    // characters), "..." when cut, control bytes, \ and " escaped as in quote.
    static std::string echo(std::string_view text);

private:
    bool fail(const std::string& message);
    bool runLine(DialogWindow& dialog, std::string_view line);

    std::istream& m_input;
    std::ostream& m_output;
    std::ostream& m_errors;
    int m_lineNumber = 0;
};
