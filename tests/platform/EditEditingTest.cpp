// Editing in a focused edit of the window model: typing replaces the
// selection, the caret keys with and without Shift, Backspace and Delete.
// Offsets are bytes of UTF-8; a character is never split.

#include "TestDialogTemplate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testdlg;

// One input to the focused edit: a key, or text typed.
struct Input {
    // An input with a key set is sent as a key press and its text is ignored; without a key, the
    // text is typed.
    std::optional<KeyEvent> key;
    std::string text;
};

// Leaves the text empty, as the loop over a row's inputs looks at it only when no key is set.
// Modifiers default to none, so press(Key::Left) moves the caret and press(Key::Left, ModShift)
// extends the selection.
Input press(Key key, unsigned modifiers = ModNone)
{
    return {KeyEvent{key, modifiers}, {}};
}

// The unset key sends this input down the typing branch, where a string of several characters goes
// in as one typeText call.
Input type(std::string text)
{
    return {std::nullopt, std::move(text)};
}

// "aé€😀b": 1 + 2 + 3 + 4 + 1 bytes; characters start at 0, 1, 3, 6, 10.
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                           "b";

// One edit before and after its inputs, which run in order on the same control. The anchor is the
// end of the selection that stays and the cursor the end that moves; equal offsets mean a bare
// caret, and an anchor above the cursor is a selection made backwards.
struct EditRow {
    const char* name;
    std::string text;
    std::size_t anchor;
    std::size_t cursor;
    std::vector<Input> inputs;
    std::string textAfter;
    std::size_t anchorAfter;
    std::size_t cursorAfter;
};

TEST(EditEditing, KeysAndTypingChangeTextCaretAndSelection)
{
    // In "hello", anchor 4 and cursor 1 select bytes 1 to 3, "ell"; typing "a" gives "hao" with
    // both offsets at 2, just after the new text. Left and Right without Shift go to the lower or
    // upper end of a selection, whichever way it was made: from 4 and 1, Right goes to 4.
    const EditRow rows[] = {
        // Typing.
        {"typing replaces the selection", "hello", 0, 5, {type("X")}, "X", 1, 1},
        {"typing inserts at the caret", "hello", 2, 2, {type("--")}, "he--llo", 4, 4},
        {"typing over a backwards selection", "hello", 4, 1, {type("a")}, "hao", 2, 2},
        {"typing multi-byte text", "ab", 1, 1, {type("\xE2\x82\xAC")},
            "a\xE2\x82\xAC"
            "b",
            4, 4},
        // The caret keys.
        {"Left and Right", "hello", 5, 5, {press(Key::Left), press(Key::Left), press(Key::Right)}, "hello", 4, 4},
        {"Home and End", "hello", 2, 2, {press(Key::Home)}, "hello", 0, 0},
        {"End", "hello", 2, 2, {press(Key::End)}, "hello", 5, 5},
        {"Left stops at the start", "hi", 0, 0, {press(Key::Left)}, "hi", 0, 0},
        {"Right stops at the end", "hi", 2, 2, {press(Key::Right)}, "hi", 2, 2},
        {"Left collapses a selection to its start", "hello", 1, 4, {press(Key::Left)}, "hello", 1, 1},
        {"Right collapses a selection to its end", "hello", 4, 1, {press(Key::Right)}, "hello", 4, 4},
        // Selecting with Shift: the anchor stays.
        {"Shift+Left", "hello", 3, 3, {press(Key::Left, ModShift), press(Key::Left, ModShift)}, "hello", 3, 1},
        {"Shift+Right", "hello", 1, 1, {press(Key::Right, ModShift)}, "hello", 1, 2},
        {"Shift+Home", "hello", 3, 3, {press(Key::Home, ModShift)}, "hello", 3, 0},
        {"Shift+End", "hello", 3, 3, {press(Key::End, ModShift)}, "hello", 3, 5},
        {"Home then Shift+End then typing", "hello", 2, 2, {press(Key::Home), press(Key::End, ModShift), type("Z")},
            "Z", 1, 1},
        {"Shift+Left back over the anchor", "hello", 2, 3, {press(Key::Left, ModShift), press(Key::Left, ModShift)},
            "hello", 2, 1},
        // Deleting.
        {"Backspace", "hello", 2, 2, {press(Key::Backspace)}, "hllo", 1, 1},
        {"Backspace at the start", "hello", 0, 0, {press(Key::Backspace)}, "hello", 0, 0},
        {"Backspace deletes the selection", "hello", 1, 4, {press(Key::Backspace)}, "ho", 1, 1},
        {"Delete", "hello", 2, 2, {press(Key::Delete)}, "helo", 2, 2},
        {"Delete at the end", "hello", 5, 5, {press(Key::Delete)}, "hello", 5, 5},
        {"Delete deletes a backwards selection", "hello", 4, 1, {press(Key::Delete)}, "ho", 1, 1},
        // UTF-8: the caret moves over a character as one.
        {"Left over each character", kMixed, 11, 11, {press(Key::Left), press(Key::Left)}, kMixed, 6, 6},
        {"Left over 2-, 3- and 4-byte characters", kMixed, 10, 10,
            {press(Key::Left), press(Key::Left), press(Key::Left)}, kMixed, 1, 1},
        {"Right over each character", kMixed, 1, 1, {press(Key::Right), press(Key::Right), press(Key::Right)}, kMixed,
            10, 10},
        {"Shift+Right selects a whole character", kMixed, 1, 1, {press(Key::Right, ModShift)}, kMixed, 1, 3},
        {"Backspace removes the emoji whole", kMixed, 10, 10, {press(Key::Backspace)},
            "a\xC3\xA9\xE2\x82\xAC"
            "b",
            6, 6},
        {"Delete removes the euro sign whole", kMixed, 3, 3, {press(Key::Delete)},
            "a\xC3\xA9\xF0\x9F\x98\x80"
            "b",
            3, 3},
        {"Backspace removes the e-acute whole", kMixed, 3, 3, {press(Key::Backspace)},
            "a\xE2\x82\xAC\xF0\x9F\x98\x80"
            "b",
            1, 1},
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row keeps text, selection and recorded commands out of the next
        // one.
        TestDialog dlg;
        Control& edit = dlg.control(kEditA);
        edit.setText(row.text);
        dlg.window.setFocus(&edit);
        // Comes after setText, since offsets are limited to the text the edit holds, and after
        // setFocus, so the row's offsets are what its first input meets.
        edit.setSelection(row.anchor, row.cursor);
        for (const Input& input : row.inputs) {
            // Handled is expected even where a key changes nothing, as with Left at offset 0 or
            // Delete at the end of the text.
            if (input.key)
                EXPECT_EQ(dlg.window.key(*input.key), InputResult::Handled);
            else
                dlg.window.typeText(input.text);
        }
        EXPECT_EQ(edit.text(), row.textAfter);
        EXPECT_EQ(edit.anchor(), row.anchorAfter);
        EXPECT_EQ(edit.cursor(), row.cursorAfter);
        // Editing must not reach the host as a command, whatever the row's inputs.
        EXPECT_TRUE(dlg.host.commands.empty());
    }
}

// In kMixed the e-acute covers bytes 1 and 2 and the emoji bytes 6 to 9, so offset 2 goes back to
// 1 and offset 8 to 6. Anchor and cursor are each aligned on their own.
TEST(EditEditing, SelectionOffsetsInsideACharacterMoveBackToItsStart)
{
    TestDialog dlg;
    Control& edit = dlg.control(kEditA);
    edit.setText(kMixed);
    edit.setSelection(2, 8);  // inside the e-acute and inside the emoji
    EXPECT_EQ(edit.anchor(), 1u);
    EXPECT_EQ(edit.cursor(), 6u);
    // Offsets past the end are cut to the length of the text, here 11 bytes.
    edit.setSelection(99, 99);
    EXPECT_EQ(edit.cursor(), kMixed.size());
}

// With the focus on a button, typed text and Backspace must change neither edit nor the button's
// caption, and must not press the button either, hence the check for no commands.
TEST(EditEditing, TypingGoesOnlyIntoAFocusedEdit)
{
    TestDialog dlg;
    dlg.window.setFocus(&dlg.control(kButton));
    dlg.window.typeText("x");
    dlg.window.key(KeyEvent{Key::Backspace, ModNone});
    EXPECT_EQ(dlg.control(kEditA).text(), "");
    EXPECT_EQ(dlg.control(kEditB).text(), "");
    EXPECT_EQ(dlg.control(kButton).text(), "Press");
    EXPECT_TRUE(dlg.host.commands.empty());
}

}  // namespace
