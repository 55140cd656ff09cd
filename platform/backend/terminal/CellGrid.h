#pragma once
// Dialog units to terminal cells: a column is 4 units wide, a row 8 units
// high. A control's row is the one through its vertical middle, so that a
// label 3 units below its 14-unit edit lands on the edit's row.

#include "platform/window/Control.h"

struct CellRect {
    int row = 0;
    int col = 0;
    int width = 0;  // cells
};

struct CellSize {
    int cols = 0;
    int rows = 0;
};

class CellGrid {
public:
    static constexpr int kUnitsPerCol = 4;
    static constexpr int kUnitsPerRow = 8;

    // The cells a dialog of this size needs inside its frame (rounded up).
    static CellSize dialogCells(DialogRect dialog);
    // The same with the one-cell frame around it.
    static CellSize framedCells(DialogRect dialog);

    // Where a control goes, relative to the dialog's client area.
    static CellRect controlCells(DialogRect control);

    // The dialog-unit point in the middle of a client cell, for hit tests.
    static int unitX(int col) { return col * kUnitsPerCol + kUnitsPerCol / 2; }
    static int unitY(int row) { return row * kUnitsPerRow + kUnitsPerRow / 2; }
};
