// The terminal's layout of a dialog on the cell grid: fields of a column
// start together one blank after their longest label, keeping their right
// ends and a least width; text-left check marks go to the column of fields
// their rectangle reaches into.

#include "platform/backend/terminal/CellLayout.h"
#include "TestDialogTemplate.h"
#include "platform/window/DialogWindow.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using K = ControlKind;

constexpr unsigned kEdit = StyleBorder | StyleTabStop | StyleAutoHScroll;
constexpr unsigned kLabel = StyleLeftAlign;

// A column is 4 units, a row 8 (through a control's middle).
// clang-format off
constexpr std::array kControls = std::to_array<ControlTemplate>({
    // kind        id   text                           x    y    cx  cy  style
    {K::Static,    -1,  "Long label text:",             4,  10,  56,  8, kLabel},      // row 1, 16 cells from col 1
    {K::Edit,      10,  "",                            64,   7,  60, 14, kEdit},       // col 16, 15 wide
    {K::Static,    -1,  "Short:",                       4,  26,  24,  8, kLabel},
    {K::Edit,      11,  "",                            64,  23,  60, 14, kEdit},       // the same column
    {K::Static,    -1,  "Far too long a label here:", 120,  42,  80,  8, kLabel},      // row 5, 26 cells from col 30
    {K::Edit,      12,  "",                           200,  39,  40, 14, kEdit},       // col 50, 10 wide
    {K::CheckBox,  13,  "Check:",                       4,  53,  72, 14, StyleLeftText},  // cols 1-18, reaches col 16
    {K::CheckBox,  14,  "Alone:",                     120,  53,  20, 14, StyleLeftText},  // reaches no column
    {K::CheckBox,  15,  "Right",                        4,  69,  72, 14, 0},           // mark on the left
    {K::Edit,      16,  "",                           140,  71,  40, 14, kEdit},       // col 35, no label left of it
});
// clang-format on

const DialogTemplate kTemplate = {701, "Layout", "MS Sans Serif", 8, 0x0409, 0, 0, 260, 90, DialogPopup, kControls};

struct LayoutCase {
    int id;
    CellRect cells;
};

// clang-format off
const LayoutCase kCases[] = {
    // id  row col width
    {10,  {1, 18, 13}},   // a blank after the 16-cell label: 2 cells later, right end kept
    {11,  {3, 18, 13}},   // its column with it
    {12,  {5, 52, 8}},    // only as far as leaves 6 cells of text
    {13,  {7, 1, 20}},    // the mark "[x]" at col 18, the fields' column
    {14,  {7, 30, 5}},    // as the template has it
    {15,  {9, 1, 18}},
    {16,  {9, 35, 10}},
};
// clang-format on

TEST(CellLayoutTest, SeparatesLabelsFromFieldsAndAlignsCheckMarks)
{
    testdlg::LoggingHost host;
    const DialogWindow dialog(kTemplate, {}, host);
    const CellLayout layout(dialog);
    for (const LayoutCase& row : kCases) {
        SCOPED_TRACE(testing::Message() << "control " << row.id);
        const CellRect cells = layout.cells(*dialog.control(row.id));
        EXPECT_EQ(cells.row, row.cells.row);
        EXPECT_EQ(cells.col, row.cells.col);
        EXPECT_EQ(cells.width, row.cells.width);
    }
}

}  // namespace
