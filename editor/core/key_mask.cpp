// Masks from a key colour: 0 where a pixel has the packed colour, 255
// elsewhere.
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"

namespace ts::dib {

// The bytes of a packed colour in the pixel's memory order.
int KeyBytes(int bytes, DWORD colour, BYTE out[4])
{
    switch (bytes) {
    case 3: out[0] = BYTE(colour >> 16), out[1] = BYTE(colour >> 8), out[2] = BYTE(colour); break;
    case 4:
        out[0] = BYTE(colour >> 24), out[1] = BYTE(colour >> 16), out[2] = BYTE(colour >> 8), out[3] = BYTE(colour);
        break;
    default: out[0] = BYTE(colour); break;
    }
    return bytes;
}

} // namespace ts::dib

using namespace ts::dib;

namespace {

// Writes the key mask of `img` into `mask` (an 8-bit image of its size).
bool KeyMask(TDib& img, TDib& mask, DWORD colour, const char* text)
{
    Pixels p(&img), m(&mask);
    if (!p || !m || m.bytes != 1 || m.width != p.width || m.height != p.height) return false;
    BYTE key[4];
    KeyBytes(p.bytes, colour, key);
    RowProgress progress(img, text, DWORD(p.height), false);
    for (LONG y = 0; y < p.height; ++y) {
        const BYTE* q = p.row(y);
        BYTE* w = m.row(y);
        for (LONG x = 0; x < p.width; ++x, q += p.bytes) *w++ = std::memcmp(q, key, size_t(p.bytes)) == 0 ? 0 : 255;
        progress.step();
    }
    return true;
}

} // namespace

int TDib::PasteDIB(RECT*, TDib* mask, DWORD colour)
{
    if (!mask) return 0;
    return KeyMask(*this, *mask, colour, kTextPaste) ? 1 : 0;
}

TDib* TDib::MakeShadow(DWORD colour)
{
    if (!WorkingBytes(*this)) return nullptr;
    OwnedDib made = NewDib(8, Header.biWidth, Header.biHeight);
    if (!made || !KeyMask(*this, *made, colour, kTextMask)) return nullptr;
    return made.release();
}
