/*
 * Maps the stored clipboard format and depth to a dialog choice and back, and decides whether a
 * picture needs converting first.
 */
#include "editor/app/clipboard_rules.h"

namespace tsedit {

ClipChoice InitialClipChoice(WORD format, WORD depth)
{
    if (format == kClipFormatDib) return ClipChoice::Dib;
    return depth == 1 ? ClipChoice::DdbMono : ClipChoice::DdbColour;
}

void ClipSettingsOf(ClipChoice choice, WORD& format, WORD& depth)
{
    switch (choice) {
    case ClipChoice::DdbMono: format = kClipFormatBitmap, depth = 1; return;
    case ClipChoice::Dib: format = kClipFormatDib, depth = 0; return;
    default: format = kClipFormatBitmap, depth = 0; return;
    }
}

bool ConvertsForClipboard(WORD clipDepth, int imageBits)
{
    // Depth 8 converts a 24-bit picture but leaves an 8-bit one alone; depths of 16 or 24 convert
    // nothing.
    return clipDepth < 5 || (clipDepth == 8 && imageBits == 24);
}

} // namespace tsedit
