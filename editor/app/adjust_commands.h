// The frame's Image > Map and Image > Adjust commands run by the tone
// dialogs, and the Channel menu. Each returns false for a command it does
// not run.
#pragma once

#include "platform/kernel/types.h"

class TEditorFrame;

namespace tsedit {

bool RunAdjustCommand(TEditorFrame& frame, UINT id);
bool RunChannelCommand(TEditorFrame& frame, UINT id);

} // namespace tsedit
