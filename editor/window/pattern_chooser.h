// The hook of the pattern chooser and of the program's Open dialog, exported
// by name from the library ("KVTPATHOOKPROC"): on the template with the
// check box 1041 "内容表示", the preview frame 1080 and the size text 1153 it
// previews the bitmap named in the name field while the box is checked. The
// caller's custom data carries the box's state in its low word, in and out.
#pragma once

#include "platform/kernel/types.h"

UINT KVTPATHOOKPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);

namespace ts::dib {
// The check box's state as the last pattern chooser left it (0 at first).
WORD& PatternShowContents();
// Frees the chooser's preview image (at the library's end).
void ReleasePatternPreview();
} // namespace ts::dib
