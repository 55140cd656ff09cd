/*
 * Holds the dialog layout and the accelerator table that the window tests run against, as
 * constants set up once for the whole program. The two accessors hand out a reference and a span
 * to these same objects, not copies, so callers share one layout and may keep either for the whole
 * run.
 */
#include "TestDialogTemplate.h"

#include <array>

namespace testdlg {

namespace {

using K = ControlKind;

constexpr unsigned kEditStyle = StyleBorder | StyleTabStop | StyleAutoHScroll;

// clang-format off
constexpr std::array kControls = std::to_array<ControlTemplate>({
    // kind         id                text       x   y   cx  cy  style
    {K::Edit,       kEditA,           "",         5,  5, 60, 14, kEditStyle},
    {K::Edit,       kEditB,           "",        70,  5, 60, 14, kEditStyle},
    {K::CheckBox,   kCheck,           "Check",    5, 25, 60, 14, StyleAutoCheck | StyleTabStop},
    {K::PushButton, kButton,          "Press",   70, 25, 50, 14, StyleTabStop},
    {K::PushButton, kDisabledButton,  "Never",  125, 25, 50, 14, StyleTabStop | StyleDisabled},
    {K::PushButton, kOk,              "OK",     125, 45, 50, 14, StyleTabStop},
    {K::Static,     kStatic,          "Label",    5, 45, 60,  8, StyleLeftAlign | StyleTabStop},
});
// clang-format on

constexpr std::array kAccelerators = std::to_array<Accelerator>({
    {kAcceleratorKey, kAcceleratorCommand},
});

// clang-format off
const DialogTemplate kTemplate = {
    700, "Test", "MS Sans Serif", 8, 0x0409, 0, 0, 180, 64, DialogPopup | DialogCaption, kControls,
};
// clang-format on

}  // namespace

const DialogTemplate& dialogTemplate()
{
    return kTemplate;
}

std::span<const Accelerator> accelerators()
{
    // The array converts to a span of its one entry; a further row in the table widens the span
    // without a change here.
    return kAccelerators;
}

}  // namespace testdlg
