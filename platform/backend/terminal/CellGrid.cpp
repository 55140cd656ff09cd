/*
 * Turns dialog units into character cells, rounding dialog sizes up and control positions and
 * widths down.
 */
#include "platform/backend/terminal/CellGrid.h"

CellSize CellGrid::dialogCells(DialogRect dialog)
{
    return {(dialog.cx + kUnitsPerCol - 1) / kUnitsPerCol, (dialog.cy + kUnitsPerRow - 1) / kUnitsPerRow};
}

CellSize CellGrid::framedCells(DialogRect dialog)
{
    const CellSize inner = dialogCells(dialog);
    return {inner.cols + 2, inner.rows + 2};
}

CellRect CellGrid::controlCells(DialogRect control)
{
    const int width = control.cx / kUnitsPerCol;
    // An edit at y 7, 14 high, gives (7 + 7) / 8 = row 1.
    return {(control.y + control.cy / 2) / kUnitsPerRow, control.x / kUnitsPerCol, width > 0 ? width : 1};
}
