// The dialog keyboard rules of the window model, on a small dialog of the
// tests' own: tab order, Space, Enter, Escape, accelerators, clicks and the
// focus leaving a control that is disabled.

#include "TestDialogTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testdlg;

// The same key in both directions; only the Shift modifier turns the walk round.
constexpr KeyEvent kTab{Key::Tab, ModNone};
constexpr KeyEvent kShiftTab{Key::Tab, ModShift};

// Id 0 clears the focus. The assertion catches a target that refused it, such as a disabled
// control; when it fails it leaves only this helper, and the calling test runs on.
void focusOn(TestDialog& dlg, int id)
{
    dlg.window.setFocus(id != 0 ? &dlg.control(id) : nullptr);
    ASSERT_EQ(dlg.focusId(), id);
}

// The length of the list is also the number of key presses, so one row can describe a full round
// or a single step.
struct TabRow {
    const char* name;
    int start;  // 0: nothing focused
    KeyEvent key;
    std::vector<int> focusAfterEachPress;
};

TEST(DialogKeyboard, TabMovesThroughEnabledTabStopsInTemplateOrderAndWraps)
{
    // 14 is disabled and 15 is a static: neither ever takes the focus.
    const TabRow rows[] = {
        {"Tab from nowhere", 0, kTab, {kEditA, kEditB, kCheck, kButton, kOk, kEditA}},
        {"Shift+Tab from the first", kEditA, kShiftTab, {kOk, kButton, kCheck, kEditB, kEditA}},
        {"Shift+Tab from nowhere", 0, kShiftTab, {kOk, kButton}},
        {"Tab from the last", kOk, kTab, {kEditA}},
    };
    for (const TabRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row, so neither focus nor logged commands carry over.
        TestDialog dlg;
        focusOn(dlg, row.start);
        std::vector<int> seen;
        for (std::size_t i = 0; i < row.focusAfterEachPress.size(); ++i) {
            EXPECT_EQ(dlg.window.key(row.key), InputResult::Handled);
            seen.push_back(dlg.focusId());
        }
        // Comparing the whole path shows skipped controls and the wrap at once: Shift+Tab from the
        // first edit goes to OK, then back through button, check box and second edit to the start.
        EXPECT_EQ(seen, row.focusAfterEachPress);
        EXPECT_TRUE(dlg.host.commands.empty());
    }
}

TEST(DialogKeyboard, EnteringAnEditByTabSelectsAllItsText)
{
    TestDialog dlg;
    dlg.control(kEditB).setText("hello");
    focusOn(dlg, kEditA);
    dlg.window.key(kTab);
    ASSERT_EQ(dlg.focusId(), kEditB);
    // The selection covers "hello" from 0 to its end at 5, so typing would replace it all.
    EXPECT_EQ(dlg.control(kEditB).selectionStart(), 0u);
    EXPECT_EQ(dlg.control(kEditB).selectionEnd(), 5u);

    // Backwards as well, after the caret was put elsewhere.
    dlg.control(kEditB).setSelection(2, 2);
    // The check box follows this edit in tab order, so one Shift+Tab steps back into it. The caret
    // placed at 2 must give way to a full selection.
    focusOn(dlg, kCheck);
    dlg.window.key(kShiftTab);
    ASSERT_EQ(dlg.focusId(), kEditB);
    EXPECT_EQ(dlg.control(kEditB).selectionStart(), 0u);
    EXPECT_EQ(dlg.control(kEditB).selectionEnd(), 5u);
}

// The expected commands are a complete list, so an empty one demands that the key sent nothing.
// The checked state is that of the dialog's one check box, wherever the focus is.
struct KeyRow {
    const char* name;
    int focus;  // 0: nothing focused
    bool okEnabled;
    KeyEvent key;
    std::vector<UINT> commands;
    bool checkedAfter;
};

TEST(DialogKeyboard, KeysSendTheirCommandsFromWhereverTheFocusIs)
{
    constexpr KeyEvent space{Key::Space, ModNone};
    constexpr KeyEvent enter{Key::Enter, ModNone};
    constexpr KeyEvent escape{Key::Escape, ModNone};
    const KeyRow rows[] = {
        {"Space presses a button", kButton, true, space, {kButton}, false},
        {"Space toggles a check box", kCheck, true, space, {kCheck}, true},
        {"Space with nothing focused", 0, true, space, {}, false},
        {"Enter presses the focused button", kButton, true, enter, {kButton}, false},
        {"Enter presses it while OK is disabled", kButton, false, enter, {kButton}, false},
        {"Enter on OK", kOk, true, enter, {IDOK}, false},
        {"Enter in an edit sends OK", kEditA, true, enter, {IDOK}, false},
        {"Enter on a check box sends OK, no toggle", kCheck, true, enter, {IDOK}, false},
        {"Enter with nothing focused sends OK", 0, true, enter, {IDOK}, false},
        {"Enter in an edit while OK is disabled", kEditA, false, enter, {}, false},
        {"Enter on a check box while OK is disabled", kCheck, false, enter, {}, false},
        {"Escape in an edit", kEditA, true, escape, {IDCANCEL}, false},
        {"Escape on a button", kButton, true, escape, {IDCANCEL}, false},
        {"Escape while OK is disabled", kEditA, false, escape, {IDCANCEL}, false},
        {"accelerator in an edit", kEditA, true, kAcceleratorKey, {kAcceleratorCommand}, false},
        {"accelerator on a button", kButton, true, kAcceleratorKey, {kAcceleratorCommand}, false},
        {"accelerator on a check box", kCheck, true, kAcceleratorKey, {kAcceleratorCommand}, false},
        {"accelerator with nothing focused", 0, false, kAcceleratorKey, {kAcceleratorCommand}, false},
        {"a key that is no accelerator", kButton, true, KeyEvent{Key::F6, ModNone}, {}, false},
        {"Shift+F5 is not F5", kButton, true, KeyEvent{Key::F5, ModShift}, {}, false},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestDialog dlg;
        // Done before the focus is placed, because disabling a focused control would move the
        // focus on.
        dlg.window.enable(dlg.control(kOk), row.okEnabled);
        focusOn(dlg, row.focus);
        dlg.window.key(row.key);
        // With OK disabled, Enter in an edit or on the check box sends nothing, yet a focused
        // button still answers Enter with its own command.
        EXPECT_EQ(dlg.host.commands, row.commands);
        // Tells Space from Enter on the check box: Space toggles it and sends its id, while Enter
        // leaves it alone and sends OK.
        EXPECT_EQ(dlg.control(kCheck).checked(), row.checkedAfter);
        EXPECT_EQ(dlg.focusId(), row.focus) << "a key press moved the focus";
    }
}

TEST(DialogKeyboard, SpaceInAnEditTypesABlank)
{
    TestDialog dlg;
    dlg.control(kEditA).setText("ab");
    focusOn(dlg, kEditA);
    // The caret sits between the two letters, so the blank must go in at 1 and push the caret to
    // 2.
    dlg.control(kEditA).setSelection(1, 1);
    EXPECT_EQ(dlg.window.key(KeyEvent{Key::Space, ModNone}), InputResult::Handled);
    EXPECT_EQ(dlg.control(kEditA).text(), "a b");
    EXPECT_EQ(dlg.control(kEditA).cursor(), 2u);
    // In an edit Space is text, unlike on a button or check box, where it sends a command.
    EXPECT_TRUE(dlg.host.commands.empty());
}

TEST(DialogKeyboard, DialogKeysAreTheAcceleratorsTabEnterEscapeAndAltF4)
{
    // What a backend with native edit widgets keeps from them.
    const struct {
        const char* name;
        KeyEvent key;
        // Modifiers count differently per key: Tab qualifies with Shift or Ctrl too, F4 only with
        // Alt alone, and the accelerator F5 not with Shift.
        bool dialogKey;
    } rows[] = {
        {"accelerator", kAcceleratorKey, true},
        {"Tab", kTab, true},
        {"Shift+Tab", kShiftTab, true},
        {"Ctrl+Tab", {Key::Tab, ModCtrl}, true},
        {"Enter", {Key::Enter, ModNone}, true},
        {"Escape", {Key::Escape, ModNone}, true},
        {"Alt+F4", {Key::F4, ModAlt}, true},
        {"F4", {Key::F4, ModNone}, false},
        {"Ctrl+Alt+F4", {Key::F4, ModAlt | ModCtrl}, false},
        {"Shift+F5", {Key::F5, ModShift}, false},
        {"Space", {Key::Space, ModNone}, false},
        {"Shift+Left", {Key::Left, ModShift}, false},
        {"Home", {Key::Home, ModNone}, false},
        {"Backspace", {Key::Backspace, ModNone}, false},
        {"Delete", {Key::Delete, ModNone}, false},
    };
    // One dialog serves all rows, since the question is only asked and no key is sent that could
    // change its state.
    TestDialog dlg;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dlg.window.isDialogKey(row.key), row.dialogKey);
    }
}

TEST(DialogKeyboard, CloseRequestSendsCancelEvenWhileOkIsDisabled)
{
    TestDialog dlg;
    dlg.window.enable(dlg.control(kOk), false);
    dlg.window.closeRequest();
    // Closing has the same effect as Escape, and like Escape it does not depend on whether OK is
    // enabled.
    EXPECT_EQ(dlg.host.commands, std::vector<UINT>{IDCANCEL});
}

// The target is an id and not a control, so a row can name one the dialog does not have.
struct ClickRow {
    const char* name;
    int target;
    std::vector<UINT> commands;
    int focusAfter;
    bool checkedAfter;
};

TEST(DialogKeyboard, ClickPressesAndFocusesOnlyEnabledControls)
{
    const ClickRow rows[] = {
        {"a button", kButton, {kButton}, kButton, false},
        {"a check box", kCheck, {kCheck}, kCheck, true},
        {"an edit", kEditB, {}, kEditB, false},
        {"a disabled button", kDisabledButton, {}, kEditA, false},
        {"a static", kStatic, {}, kEditA, false},
        {"no such control", 4711, {}, kEditA, false},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestDialog dlg;
        // Gives a known starting point: where the click must do nothing, the focus is expected to
        // be still on this edit.
        focusOn(dlg, kEditA);
        dlg.window.click(row.target);
        EXPECT_EQ(dlg.host.commands, row.commands);
        EXPECT_EQ(dlg.focusId(), row.focusAfter);
        EXPECT_EQ(dlg.control(kCheck).checked(), row.checkedAfter);
    }
}

TEST(DialogKeyboard, ACheckBoxWithoutAutoCheckSendsItsCommandButKeepsItsState)
{
    // The style holds only the tab stop and no automatic check, so toggling would be up to whoever
    // receives the command.
    const ControlTemplate controls[] = {
        {ControlKind::CheckBox, 20, "Manual", 0, 0, 40, 10, StyleTabStop},
    };
    const DialogTemplate tmpl = {701, "Manual", "", 8, 0x0409, 0, 0, 50, 20, DialogPopup, controls};
    // Declared before the window that refers to it, so it is destroyed after the window.
    LoggingHost host;
    DialogWindow window(tmpl, {}, host);
    window.click(20);
    // The click has already put the focus on the box, so Space reaches it. Click and key each send
    // the id, hence 20 twice.
    window.key(KeyEvent{Key::Space, ModNone});
    EXPECT_EQ(host.commands, (std::vector<UINT>{20, 20}));
    EXPECT_FALSE(window.control(20)->checked());
}

// The focused and the disabled control are separate, so that one row can disable a control that
// does not have the focus.
struct DisableRow {
    const char* name;
    int focus;
    int disabled;
    int focusAfter;
};

TEST(DialogKeyboard, DisablingTheFocusedControlMovesTheFocusToTheNextEnabledTabStop)
{
    const DisableRow rows[] = {
        {"skips the disabled button", kButton, kButton, kOk},
        {"wraps past the end", kOk, kOk, kEditA},
        {"from an edit", kEditB, kEditB, kCheck},
        {"another control: the focus stays", kEditA, kButton, kEditA},
    };
    for (const DisableRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestDialog dlg;
        focusOn(dlg, row.focus);
        // For the focused button, the next control in template order is the disabled one, so the
        // search goes on to OK. From OK it wraps to the first edit.
        dlg.window.enable(dlg.control(row.disabled), false);
        EXPECT_FALSE(dlg.control(row.disabled).enabled());
        EXPECT_EQ(dlg.focusId(), row.focusAfter);
        // The focus moves without a command, so the dialog's owner is not told of a press that did
        // not happen.
        EXPECT_TRUE(dlg.host.commands.empty());
    }
}

TEST(DialogKeyboard, FocusNeverGoesToADisabledControlOrAStatic)
{
    TestDialog dlg;
    focusOn(dlg, kEditA);
    // Both requests are dropped without clearing the focus, so the edit keeps it.
    dlg.window.setFocus(&dlg.control(kDisabledButton));
    dlg.window.setFocus(&dlg.control(kStatic));
    EXPECT_EQ(dlg.focusId(), kEditA);

    // Once enabled again, the button takes the focus and Tab reaches it.
    dlg.window.enable(dlg.control(kDisabledButton), true);
    // The formerly disabled button comes directly after this one in tab order, so a single Tab
    // must now land on it where it used to skip to OK.
    focusOn(dlg, kButton);
    dlg.window.key(kTab);
    EXPECT_EQ(dlg.focusId(), kDisabledButton);
}

}  // namespace
