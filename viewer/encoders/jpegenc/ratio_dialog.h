// The JPEG compression ratio dialog: the user picks one of the ten quality
// levels. Everything the format procedure needs from the dialog is this one
// function.
#pragma once

#include "platform/kernel/types.h"

namespace ts::jpegenc {

// Shows the dialog owned by `owner` with `current` checked; returns the
// chosen level 0-9, or -1 when the user cancels.
int ChooseJpegLevel(HWND owner, int current);

} // namespace ts::jpegenc
