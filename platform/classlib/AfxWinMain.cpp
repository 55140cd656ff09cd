#include "platform/classlib/AfxWinMain.h"

#include "platform/classlib/AfxBackend.h"
#include "platform/backend/Backend.h"
#include "platform/backend/BackendChoice.h"
#include "platform/classlib/CWinApp.h"

#include <cstdio>
#include <cstdlib>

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
    std::unique_ptr<Backend> backend = option->create();
    if (!backend) {
        std::fprintf(stderr, "%s: the %s screen could not be started\n", AfxGetAppName(), option->name);
        return 1;
    }

    AfxSetBackend(backend.get());
    // InitInstance returns FALSE: the process ends without a message loop of its own.
    app->InitInstance();
    const bool lost = AfxInputLost();
    app->m_pMainWnd = nullptr;  // it was a local of InitInstance
    AfxSetBackend(nullptr);
    return lost ? 2 : 0;
}
