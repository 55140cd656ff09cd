// The executable: the one place where the editor, the board library and the
// screens are linked together. It lists the screens in the order they are
// tried when QUORVEL_UI does not name one.

#include "platform/AfxWinMain.h"
#include "platform/Backend.h"
#include "platform/backend/headless/HeadlessBackendFactory.h"

#include <array>

namespace {

const std::array kBackends = {
    BackendOption{"headless", nullptr, &createHeadlessBackend},
};

}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv, kBackends);
}
