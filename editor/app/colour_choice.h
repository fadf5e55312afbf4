// Choosing the foreground or background colour behind the palette's chips:
// the record handed to the outside colour dialog (7 bytes: the packed colour,
// the model, the document kind) and the colours taken back from it.
#pragma once

#include "platform/kernel/types.h"

namespace tsedit {

enum class DocumentKind { None, Grey, Colour, Cmyk };

constexpr BYTE kPickerRgb = 0;
constexpr BYTE kPickerHueView = 1; // RGB shown as hue, saturation and lightness or brightness
constexpr BYTE kPickerCmyk = 2;
constexpr int kPickerRecordSize = 7;

struct PickerRecord {
    DWORD colour = 0;
    BYTE model = kPickerRgb;
    WORD colourAllowed = 1; // 0 for a grey document
};

// The record for a document of that kind and mode, from the current colour
// in both packings.
PickerRecord PickerFor(DocumentKind kind, int mode, DWORD rgb, DWORD cmyk);
void PackPicker(const PickerRecord& r, BYTE out[kPickerRecordSize]);
PickerRecord UnpackPicker(const BYTE in[kPickerRecordSize]);

using CmykToRgbProc = DWORD (*)(BYTE c, BYTE m, BYTE y, BYTE k);
using RgbToCmykProc = DWORD (*)(BYTE FAR* out, BYTE r, BYTE g, BYTE b);

struct ChosenColour {
    DWORD rgb = 0;
    DWORD cmyk = 0;
    DWORD document = 0; // the value for the document's dwForeColor or dwBackColor
};

// The colour the dialog left in the record, in both packings and in the
// document's own.
ChosenColour TakePicked(DocumentKind kind, DWORD colour, CmykToRgbProc toRgb, RgbToCmykProc toCmyk);

} // namespace tsedit
