#pragma once
// The fixture of every test that runs the real editor dialog: a headless
// backend fed by a queue, one CEditorDlg as the application's main window
// (so that message boxes have an owner) and the title "quorvel". It knows
// nothing of the board: each test executable links the fake or the real one.
//
// A test queues what a person would do, then run()s the modal loop; the
// window model stays readable after run() returns.

#include "app/EditorApp.h"
#include "app/EditorDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/QueueScript.h"
#include "platform/window/Control.h"
#include "platform/window/DialogWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The three rows of the dialog's button table.
enum class BoardState { Closed, Opened, Loaded };

const char* stateName(BoardState state);

class EditorDialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the queued steps in the dialog's modal loop: IDOK when OK ended
    // it, -1 when the queue ran dry first.
    std::intptr_t run();
    // Replaces the dialog with a fresh one, as a new start of the editor.
    void newDialog();

    CEditorDlg& dialog() { return *m_dialog; }
    QueueScript& script() { return m_script; }
    DialogWindow& model();

    // What a control shows: its text, or "1"/"0" for a check box.
    static std::string shown(const DialogWindow& model, int id);
    std::string shown(int id) { return shown(model(), id); }
    // Queues setting a control as a person would: typing over an edit's
    // text, or clicking a check box when its state is not value ("1"/"0").
    void queueSet(int id, const std::string& value);
    // Queues giving a control the focus without pressing it.
    void queueFocus(int id);

    // The texts of every message box shown so far, in order. Every box must
    // be captioned with the application title and show the warning sign.
    std::vector<std::string> boxTexts() const;
    void clearBoxes() { m_backend.clearMessageBoxes(); }

    // The enabled flags of the seven buttons match the state's row; every
    // edit and check box is enabled.
    static void expectState(const DialogWindow& model, BoardState state);
    void expectState(BoardState state) { expectState(model(), state); }
    // Queues expectState at this point of the loop.
    void queueExpectState(BoardState state);

private:
    QueueScript m_script;
    HeadlessBackend m_backend{m_script};
    std::unique_ptr<CEditorDlg> m_dialog;
};
