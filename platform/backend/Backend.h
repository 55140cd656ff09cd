#pragma once
// The one interface every screen implements. A backend is a view: it draws
// the window model, turns input into model events (DialogWindow::key,
// typeText, click, closeRequest, ...) and runs the modal loops. It keeps no
// program state: whatever the program sets, it reads back from the model.

#include <memory>

class DialogWindow;
class MessageBoxWindow;

enum class LoopEnd { Ended, InputLost };

class Backend {
public:
    virtual ~Backend() = default;

    // Shows the dialog and runs its modal loop until dialog.ended(), or until
    // input can no longer arrive (scripted input ran out, the display or
    // terminal went away, a terminating signal), which returns InputLost.
    // Commands run synchronously inside the model calls made from here.
    virtual LoopEnd runDialog(DialogWindow& dialog) = 0;

    // Shows box modally over owner (may be null) and returns once it is
    // dismissed. When input is lost meanwhile, it returns at once with the box
    // dismissed, so that a handler can finish.
    virtual void runMessageBox(MessageBoxWindow& box, DialogWindow* owner) = 0;

protected:
    Backend() = default;
};
