// KVTCMYK: the editor's ink conversions. Packed values: red bits 0-7, green
// 8-15, blue 16-23 for colours; cyan bits 0-7, magenta 8-15, yellow 16-23,
// black 24-31 for inks.
#pragma once

#include "platform/kernel/types.h"

// Ordinal 2: the colour of the inks c, m, y, k.
DWORD KvtCmykToRgb(BYTE c, BYTE m, BYTE y, BYTE k);
// Ordinal 3: writes cyan, magenta, yellow, black to out[0..3] and returns the
// same four values packed.
DWORD KvtRgbToCmyk(BYTE FAR* out, BYTE r, BYTE g, BYTE b);
