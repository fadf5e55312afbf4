// The bilingual format chooser: when several formats could write a file
// name (the seven BMP depths), the user picks one. Everything the manager
// needs from the dialog is this one function.
#pragma once

#include <vector>

#include "platform/kernel/types.h"
#include "viewer/encoders/enc/format_registry.h"

namespace ts::encmgr {

// The module whose resources hold the chooser (set when the manager starts).
void SetChooserInstance(HINSTANCE instance);

// Shows dialog 100 (Japanese, with double-byte support) or 101 (English)
// owned by `owner`, listing `candidates` (indices into `formats`) by their
// names with `preselected` selected; returns the chosen index, or -1 when
// the user cancels or the dialog cannot be shown.
int ChooseFormat(HWND owner, const std::vector<Format>& formats, const std::vector<int>& candidates,
                 int preselected);

} // namespace ts::encmgr
