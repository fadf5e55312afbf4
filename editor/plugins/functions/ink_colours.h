// Colours between the document's three packings (grey level; B, G, R;
// K, Y, M, C). Inks go through the editor's ink library KVTCMYK (ordinal 2:
// inks to a colour, ordinal 3: a colour to inks at the black generation in
// force), so a library's inks are the editor's; without that library a
// plain complement stands in.
#pragma once

#include "platform/kernel/types.h"

namespace ts::plugin {

// The editor's grey of a colour: weights 77, 150, 29 of 256, rounded.
inline BYTE GreyOf(BYTE r, BYTE g, BYTE b) { return static_cast<BYTE>((77 * r + 150 * g + 29 * b + 128) >> 8); }

class InkColours {
public:
    InkColours();
    ~InkColours();
    InkColours(const InkColours&) = delete;
    InkColours& operator=(const InkColours&) = delete;

    // The colour of the inks, red bits 0-7, green 8-15, blue 16-23.
    DWORD ToRgb(BYTE c, BYTE m, BYTE y, BYTE k) const;
    // The inks of a colour into cmyk[0..3].
    void ToInks(BYTE r, BYTE g, BYTE b, BYTE* cmyk) const;

private:
    HINSTANCE library_ = 0;
    DWORD (*toRgb_)(BYTE, BYTE, BYTE, BYTE) = nullptr;
    DWORD (*toInks_)(BYTE FAR*, BYTE, BYTE, BYTE) = nullptr;
};

// Pixel bytes of a packed colour in the document's own packing (grey in
// bits 0-7; a colour with red in bits 0-7 stored B, G, R; inks with cyan in
// bits 0-7 and black in 24-31 stored K, Y, M, C): byte i of the pixel is
// the colour's byte (bytes - 1 - i).
inline void PixelOf(DWORD colour, int bytesPerPixel, BYTE* pixel)
{
    for (int i = 0; i < bytesPerPixel; ++i) pixel[i] = static_cast<BYTE>(colour >> (8 * (bytesPerPixel - 1 - i)));
}

} // namespace ts::plugin
