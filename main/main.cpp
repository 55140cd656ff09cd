// The executable: the one place where the editor, the board library and the
// screens are linked together. It lists the screens in the order they are
// tried when QUORVEL_UI does not name one: a desktop window when an X display
// opens, else the terminal UI when standard input and output are terminals.
// The headless screen is only ever chosen by name.

#include "platform/classlib/AfxWinMain.h"
#include "platform/backend/Backend.h"
#include "platform/backend/BackendChoice.h"
#include "platform/backend/desktop/DesktopBackendFactory.h"
#include "platform/backend/headless/HeadlessBackendFactory.h"
#include "platform/backend/terminal/TerminalBackendFactory.h"

#include <array>

namespace {

const std::array kBackends = {
    BackendOption{"desktop", &desktopDisplayAvailable, &createDesktopBackend},
    BackendOption{"terminal", &terminalAvailable, &createTerminalBackend},
    BackendOption{"headless", nullptr, &createHeadlessBackend},
};

}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv, kBackends);
}
