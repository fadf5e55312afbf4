// The bilingual format chooser: when several formats could write a file
// name (the seven BMP depths), the user picks one. Everything the manager
// needs from the dialog is this one function.
#pragma once

#include <vector>

#include "platform/kernel/types.h"
#include "viewer/encoders/enc/format_registry.h"

namespace ts::encmgr {

// Offers `candidates` (indices into `formats`) with `preselected` marked;
// returns the chosen index, or -1 when the user cancels.
int ChooseFormat(HWND owner, const std::vector<Format>& formats, const std::vector<int>& candidates,
                 int preselected);

} // namespace ts::encmgr
