// The executable: the one place where the editor, the board library and the
// screens are linked together. It lists the screens in the order they are
// tried when QUORVEL_UI does not name one: a desktop window when an X display
// opens, else the terminal UI when standard input and output are terminals.
// The headless screen is only ever chosen by name.

#include "main/EditorArguments.h"
#include "platform/backend/Backend.h"
#include "platform/backend/BackendChoice.h"
#include "platform/backend/desktop/DesktopBackendFactory.h"
#include "platform/backend/headless/HeadlessBackendFactory.h"
#include "platform/backend/terminal/TerminalBackendFactory.h"
#include "platform/classlib/AfxWinMain.h"

#include <array>
#include <cstdio>

namespace {

const std::array kBackends = {
    BackendOption{"desktop", &desktopDisplayAvailable, &createDesktopBackend},
    BackendOption{"terminal", &terminalAvailable, &createTerminalBackend},
    BackendOption{"headless", nullptr, &createHeadlessBackend},
};

}  // namespace

// Exit status: as AfxWinMain's; 0 after --help or --version; 2 for a bad
// argument.
int main(int argc, char** argv)
{
    const EditorArguments commandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 1 ? argc - 1 : 0));
    switch (commandLine.action()) {
    case EditorAction::Help:
        std::fwrite(EditorArguments::helpText().data(), 1, EditorArguments::helpText().size(), stdout);
        return 0;
    case EditorAction::Version:
        std::fputs(EditorArguments::versionText().c_str(), stdout);
        return 0;
    case EditorAction::Misuse:
        std::fputs(commandLine.misuseText().c_str(), stderr);
        return 2;
    case EditorAction::Run:
        break;
    }
    return AfxWinMain(argc, argv, kBackends);
}
