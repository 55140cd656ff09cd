#include "platform/classlib/AfxWinMain.h"

#include "platform/backend/Backend.h"
#include "platform/backend/BackendChoice.h"
#include "platform/classlib/AfxBackend.h"
#include "platform/classlib/CWinApp.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <variant>

namespace {

// The chosen backend as the program sees it: every modal loop, the dialog's
// and each message box's, passes through here, so the exit status can say
// whether input was lost on the way.
class WatchedBackend final : public Backend {
public:
    explicit WatchedBackend(Backend& screen) : m_screen(screen) {}

    LoopEnd runDialog(DialogWindow& dialog) override { return note(m_screen.runDialog(dialog)); }
    LoopEnd runMessageBox(MessageBoxWindow& box, DialogWindow* owner) override
    {
        return note(m_screen.runMessageBox(box, owner));
    }

    bool inputLost() const { return m_inputLost; }

private:
    LoopEnd note(LoopEnd end)
    {
        if (end == LoopEnd::InputLost)
            m_inputLost = true;
        return end;
    }

    Backend& m_screen;
    bool m_inputLost = false;
};

}  // namespace

int AfxWinMain(int argc, char** argv, std::span<const BackendOption> backends)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fputs("quorvel: no application object\n", stderr);
        return 1;
    }
    app->setTitleFromPath(argc > 0 && argv[0] != nullptr ? argv[0] : "quorvel");

    const auto choice = BackendChoice::choose(std::getenv("QUORVEL_UI"), backends);
    if (const auto* error = std::get_if<BackendChoiceError>(&choice)) {
        std::fprintf(stderr, "%s: %s\n", AfxGetAppName(), error->message.c_str());
        return 1;
    }
    const BackendOption* option = std::get<const BackendOption*>(choice);
    BackendStart start = option->create(BackendContext{AfxGetAppName()});
    if (const auto* failure = std::get_if<BackendFailure>(&start)) {
        std::fprintf(stderr, "%s: the %s screen could not be started: %s\n", AfxGetAppName(), option->name,
            failure->reason.c_str());
        return 1;
    }
    const std::unique_ptr<Backend> screen = std::move(std::get<std::unique_ptr<Backend>>(start));
    assert(screen && "a backend factory gives a backend or a failure, never null");

    WatchedBackend backend(*screen);
    AfxSetBackend(&backend);
    // InitInstance returns FALSE: the process ends without a message loop of its own.
    app->InitInstance();
    app->m_pMainWnd = nullptr;  // it was a local of InitInstance
    AfxSetBackend(nullptr);
    return backend.inputLost() ? 2 : 0;
}
