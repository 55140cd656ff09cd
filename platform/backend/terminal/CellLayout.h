#pragma once
// Where each control of a dialog goes on the cell grid: CellGrid's place for
// it, with two corrections for labels in monospaced cells, which are wider
// than the template's proportional letters:
//  - the edits of one column (the same starting cell) start together one
//    blank after the longest label left of any of them on its row, keeping
//    their right ends, but go no further than leaves each kMinFieldCells of
//    text (a label may then still touch its field);
//  - a check box with its text on the left puts its mark in the column of
//    the edits its rectangle reaches into, so that marks and fields line up.

#include "platform/backend/terminal/CellGrid.h"

#include <map>

class Control;
class DialogWindow;

class CellLayout {
public:
    // An edit keeps at least its brackets and this many cells of text.
    static constexpr int kMinFieldCells = 6;

    explicit CellLayout(const DialogWindow& dialog);

    // The control's cells (relative to the client area); a control of
    // another dialog gets CellGrid's place.
    CellRect cells(const Control& control) const;

private:
    std::map<const Control*, CellRect> m_cells;
};
