// Keyboard accelerators of the editor dialog. Command 1162 (store the form as
// a new entry without deleting first) has no button; Insert offers it.

#include "res/EditorResources.h"
#include "res/resource.h"

#include <array>

namespace {

constexpr std::array kEntries = std::to_array<Accelerator>({
    {{Key::Insert, ModNone}, IDC_APPEND},
});

}  // namespace

const AcceleratorTable kEditorAccelerators = {IDD_EDITOR_DIALOG, kEntries};
