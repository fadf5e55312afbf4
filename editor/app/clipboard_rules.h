// The rules of the clipboard exchange with other programs: the choices of
// the clipboard settings dialog and the formats and depths they stand for,
// and when the offered picture is converted to the chosen depth.
#pragma once

#include "platform/kernel/types.h"

namespace tsedit {

// The entries of the settings' combo box, in order: "DDB(Color)",
// "DDB(mono)", "DIB".
enum class ClipChoice { DdbColour = 0, DdbMono = 1, Dib = 2 };
constexpr WORD kClipFormatBitmap = 2; // a device-dependent bitmap
constexpr WORD kClipFormatDib = 8;

// The entry shown first for the frame's format and depth.
ClipChoice InitialClipChoice(WORD format, WORD depth);
// The format and depth a choice stores; depth 0 stands for the display's.
void ClipSettingsOf(ClipChoice choice, WORD& format, WORD& depth);
// True when a picture of `imageBits` is converted to `clipDepth` bits before
// it is offered: depths below 5, and 8 bits for a 24-bit picture.
bool ConvertsForClipboard(WORD clipDepth, int imageBits);

} // namespace tsedit
