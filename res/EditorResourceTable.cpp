// The one resource table of the program, as the platform finds it.

#include "res/EditorResources.h"

#include <array>

namespace {

const std::array kDialogs = {kEditorDialog};
const std::array kIcons = {kEditorIcon};
const std::array kAccelerators = {kEditorAccelerators};

const ResourceTable kTable = {kDialogs, kIcons, kAccelerators};

}  // namespace

const ResourceTable& AfxGetResourceTable()
{
    return kTable;
}
