#pragma once
// Where the headless backend's input comes from: a queue filled by a test,
// or lines of a script read from a stream.

class DialogWindow;
class MessageBoxWindow;

class ScriptSource {
public:
    virtual ~ScriptSource() = default;

    // Runs the next scripted action against the dialog. Returns false when the
    // script has nothing more (or cannot go on), which ends the modal loop as
    // lost input.
    virtual bool runNext(DialogWindow& dialog) = 0;

    // A message box is shown; the headless backend answers it with OK.
    virtual void messageBoxShown(const MessageBoxWindow& /*box*/) {}
    // The dialog's modal loop ended through EndDialog.
    virtual void dialogEnded(const DialogWindow& /*dialog*/) {}

protected:
    ScriptSource() = default;
};
