// The editor's calls into the outside imaging libraries, bound by ordinal:
// each call loads its library, looks the ordinal up, calls it and frees the
// library again. A library or ordinal that is not installed makes the call
// report false, and the menu greys what depends on it.
#pragma once

#include "editor/app/colour_choice.h"
#include "platform/kernel/types.h"

namespace tsedit {

// True when `library` ("KVTART.DLL") loads and exports `ordinal`.
bool OutsideAvailable(const char* library, WORD ordinal);

// KVTART 12: the colour dialog on the 7-byte record; false when absent.
bool ColourDialog(HWND owner, BYTE record[kPickerRecordSize]);
// KVTART 9: releases the text block.
void FreeTextBlock(HGLOBAL text);
// KVTUTL 70: releases a brush tip and clears the handle.
void FreeBrushTip(HGLOBAL FAR* tip);
// KVTCMYK 2 and 3, the ink conversions (also used through colour_choice).
DWORD InkToRgb(BYTE c, BYTE m, BYTE y, BYTE k);
DWORD RgbToInk(BYTE FAR* out, BYTE r, BYTE g, BYTE b);
// KVTCMYK 4: the black-ink settings dialog; false when absent.
bool InkDialog(HWND owner);
// KVTUTL 47: a copy of a block, or 0.
HGLOBAL DuplicateBlock(HGLOBAL block);
// KVTUTL 46: a new packed DIB of the whole picture at 1, 4, 8 or 24 bits,
// with a palette of its table stored in *palette for 8 bits or fewer; 0
// when the conversion failed or the library is not there.
HGLOBAL ConvertDepth(HGLOBAL dib, int bits, HPALETTE* palette);
// KVTUTL 8: bytes of the colour table behind the 40-byte header.
UINT ColourTableBytes(const void FAR* header);

// The block of KVTFLTIO's import (2) and export (3): a 260-byte path, the
// word 8 and a DIB handle.
struct ForeignFileBlock {
    char path[260];
    WORD word;
    WORD hDib;
};
static_assert(sizeof(ForeignFileBlock) == 264);
bool ImportForeign(HWND owner, ForeignFileBlock& block);
bool ExportForeign(HWND owner, ForeignFileBlock& block);

} // namespace tsedit
