/*
 * Places a dialog's controls once, in the constructor; cells() then only looks the result up. Grid
 * places come first, then edit columns move right past their labels, then check boxes align to the
 * moved columns, so the passes must keep this order.
 */
#include "platform/backend/terminal/CellLayout.h"

#include "platform/backend/terminal/GlyphLine.h"
#include "platform/window/DialogWindow.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

namespace {

int labelCells(const Control& control)
{
    const std::string_view text = control.text();
    // Only the first line counts; without a line break find gives npos and substr keeps the whole
    // text.
    return GlyphLine(text.substr(0, text.find('\n'))).width();
}

}  // namespace

CellLayout::CellLayout(const DialogWindow& dialog)
{
    std::map<int, std::vector<const Control*>> columns;  // edits by starting cell
    for (const auto& control : dialog.controls()) {
        m_cells[control.get()] = CellGrid::controlCells(control->rect());
        if (control->isEdit())
            columns[m_cells[control.get()].col].push_back(control.get());
    }

    std::map<int, int> columnStart;  // starting cell of a column -> where its fields start
    for (const auto& [col, edits] : columns) {
        int start = col;
        int room = INT_MAX;  // how far the narrowest field can give
        for (const Control* edit : edits) {
            const CellRect& field = m_cells[edit];
            room = std::min(room, field.width - 2 - kMinFieldCells);
            for (const auto& [other, place] : m_cells) {
                if (other->kind() == ControlKind::Static && place.row == field.row && place.col < col)
                    start = std::max(start, place.col + labelCells(*other) + 1);
            }
        }
        // With the column at 10 and an 11-cell label at 2, start is 2 + 11 + 1 = 14; a 20-cell
        // field gives room 12, so the shift is 4. The inner max keeps clamp's upper bound from
        // falling below 0 when a field is already too narrow.
        const int shift = std::clamp(start - col, 0, std::max(0, room));
        columnStart[col] = col + shift;
        for (const Control* edit : edits) {
            m_cells[edit].col += shift;
            m_cells[edit].width -= shift;
        }
    }

    for (auto& [control, place] : m_cells) {
        if (control->kind() != ControlKind::CheckBox || !control->textLeft())
            continue;
        // The first column that starts inside the check box's rectangle.
        const auto column = columnStart.lower_bound(place.col + 1);
        // Keys are unshifted columns, to match the check box's own cells: at 2 and 12 wide it
        // reaches column 10, now at 14, so its width becomes 14 + 3 - 2 = 15.
        if (column != columnStart.end() && column->first < place.col + place.width)
            place.width = column->second + 3 - place.col;  // "[x]" ends 3 cells after the field's start
    }
}

CellRect CellLayout::cells(const Control& control) const
{
    const auto it = m_cells.find(&control);
    return it != m_cells.end() ? it->second : CellGrid::controlCells(control.rect());
}
