/*
 * Builds the colour dialog's record from the current colour, moves it to and from its byte layout,
 * and spreads the picked colour over both packings. The document kind must be the same on the way
 * in and out, since it decides whether the packed value is read as inks or as RGB.
 */
#include "editor/app/colour_choice.h"

#include "editor/app/command_ids.h"

namespace tsedit {

PickerRecord PickerFor(DocumentKind kind, int mode, DWORD rgb, DWORD cmyk)
{
    PickerRecord r;
    r.colour = rgb;
    switch (kind) {
    case DocumentKind::None: break;
    case DocumentKind::Grey: r.colourAllowed = 0; break;
    case DocumentKind::Colour: r.model = mode == kModeRgb ? kPickerRgb : kPickerHueView; break;
    case DocumentKind::Cmyk:
        r.colour = cmyk;
        r.model = kPickerCmyk;
        break;
    }
    return r;
}

void PackPicker(const PickerRecord& r, BYTE out[kPickerRecordSize])
{
    // The low byte goes first: 0x00112233 is stored as 33 22 11 00.
    for (int i = 0; i < 4; ++i) out[i] = BYTE(r.colour >> (8 * i));
    out[4] = r.model;
    out[5] = BYTE(r.colourAllowed);
    out[6] = BYTE(r.colourAllowed >> 8);
}

PickerRecord UnpackPicker(const BYTE in[kPickerRecordSize])
{
    PickerRecord r;
    r.colour = DWORD(in[0]) | DWORD(in[1]) << 8 | DWORD(in[2]) << 16 | DWORD(in[3]) << 24;
    r.model = in[4];
    r.colourAllowed = WORD(in[5] | in[6] << 8);
    return r;
}

ChosenColour TakePicked(DocumentKind kind, DWORD colour, CmykToRgbProc toRgb, RgbToCmykProc toCmyk)
{
    ChosenColour c;
    c.rgb = colour;
    if (kind == DocumentKind::Cmyk) {
        c.cmyk = colour;
        c.rgb = toRgb(BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16), BYTE(colour >> 24));
        c.document = colour;
        return c;
    }
    BYTE inks[4];
    // The conversion needs a buffer for the four inks, but only its packed return value is kept.
    c.cmyk = toCmyk(inks, BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16));
    c.document = colour;
    return c;
}

} // namespace tsedit
