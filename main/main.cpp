// The executable: the one place where the editor, the board library and the
// screens are linked together. It lists the screens in the order they are
// tried when QUORVEL_UI does not name one: a desktop window when an X display
// opens, else the terminal UI when standard input and output are terminals.
// The headless screen is only ever chosen by name.
//
// The desktop is a module of its own (libqvdesktop.so), loaded only when it
// is chosen or asked whether a display opens, so that a run in the terminal
// or headless maps no X11 or FLTK library.

#include "main/EditorArguments.h"
#include "platform/backend/Backend.h"
#include "platform/backend/BackendChoice.h"
#include "platform/backend/BackendModule.h"
#include "platform/backend/headless/HeadlessBackendFactory.h"
#include "platform/backend/terminal/TerminalBackendFactory.h"
#include "platform/classlib/AfxWinMain.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

const BackendModuleName kDesktopModule{"libqvdesktop.so", "qvDesktopAvailable", "qvDesktopCreate"};

bool desktopAvailable()
{
    // Xlib opens no display without DISPLAY: no need to load the module to
    // know that.
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0' && BackendModule::available(kDesktopModule);
}

BackendStart createDesktopBackend(const BackendContext& context)
{
    return BackendModule::create(kDesktopModule, context);
}

const std::array kBackends = {
    BackendOption{"desktop", &desktopAvailable, &createDesktopBackend},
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
