/*
 * Turns raw dialog and mouse input into bounded values: a click becomes a palette cell, and typed
 * numbers are stored only after a range check.
 */
#include "editor/app/dialog_values.h"

#include <algorithm>
#include <cstdint>

namespace tsedit {

int ToolCellAt(int x, int y, int clientWidth, int clientHeight)
{
    // A client narrower than the grid still has cells one pixel wide.
    int cellWidth = std::max(1, clientWidth / 2);
    int cellHeight = std::max(1, clientHeight / 9);
    int column = std::clamp(x / cellWidth, 0, 1);
    int row = std::clamp(y / cellHeight, 0, 8);
    // In a 60 by 270 client the cells are 30 by 30, so (40, 95) gives column 1, row 3 and cell 7.
    return column + 2 * row;
}

bool ScaleFromEntry(bool parsed, UINT value, bool reduction, int& scale)
{
    if (!parsed || value < 1 || value > 16) return false;
    scale = reduction ? -int(value) : int(value);
    return true;
}

void TakeNewFileNumber(bool parsed, UINT value, WORD& field)
{
    // 40000 becomes -25536 as a signed 16-bit value, so the field keeps what it had.
    if (parsed && std::int16_t(WORD(value)) > 0) field = WORD(value);
}

} // namespace tsedit
