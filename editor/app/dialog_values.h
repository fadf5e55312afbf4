// The small rules of the palette and the zoom and new-file dialogs.
#pragma once

#include "platform/kernel/types.h"

namespace tsedit {

// The palette cell (0 to 17, column + 2 x row) under a point of the tool
// control's client area; clicks past the grid take the last column or row.
int ToolCellAt(int x, int y, int clientWidth, int clientHeight);

// The zoom factor the dialog gives for the edit's number (when it parsed)
// and the reduction radio; false when it is outside 1 to 16.
bool ScaleFromEntry(bool parsed, UINT value, bool reduction, int& scale);

// A new-file size or resolution: taken only when the text parsed as an
// unsigned number that is above 0 as a signed 16-bit value.
void TakeNewFileNumber(bool parsed, UINT value, WORD& field);

} // namespace tsedit
