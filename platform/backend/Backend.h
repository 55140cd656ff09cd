#pragma once
// The one interface every screen implements. A backend is a view: it draws
// the window model, turns input into model events (DialogWindow::key,
// typeText, click, closeRequest, ...) and runs the modal loops. It keeps no
// program state: whatever the program sets, it reads back from the model.
//
// A new screen needs this header and the window model, nothing else: its
// factory function has the shape of BackendOption::create (BackendChoice.h)
// and is listed by the executable beside the others.

#include <memory>
#include <string>
#include <variant>

class DialogWindow;
class MessageBoxWindow;

// How a modal loop ended: its window was done with (the dialog ended, the
// box was dismissed), or input can no longer arrive (scripted input ran out,
// the display or terminal went away, a terminating signal).
enum class LoopEnd { Ended, InputLost };

// What a backend is told when it is created.
struct BackendContext {
    // The application title (the executable's name without extension): the
    // window class on a desktop, the name in the backend's own messages.
    std::string appTitle;
};

class Backend {
public:
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Shows the dialog and runs its modal loop until dialog.ended() (Ended),
    // or until input can no longer arrive (InputLost). Commands run
    // synchronously inside the model calls made from here.
    virtual LoopEnd runDialog(DialogWindow& dialog) = 0;

    // Shows box modally over owner (may be null) and returns once it is
    // dismissed (Ended). When input is lost, before or meanwhile, it returns
    // InputLost at once with the box dismissed, so that a handler can finish.
    virtual LoopEnd runMessageBox(MessageBoxWindow& box, DialogWindow* owner) = 0;

protected:
    Backend() = default;
};

// Why a screen could not start: one line for standard error, without the
// program's name ("standard input and output are not a terminal").
struct BackendFailure {
    std::string reason;
};

// What a backend's factory gives: the backend (never null), or why not.
using BackendStart = std::variant<std::unique_ptr<Backend>, BackendFailure>;
