// Filling a rectangle with a packed colour, weighted by a mask of this
// image's size.
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"

namespace ts::dib {
// Blends one packed colour into the image's own pixels inside a rectangle, weighting each pixel by
// its mask byte.
int KeyBytes(int bytes, DWORD colour, BYTE out[4]);
} // namespace ts::dib

using namespace ts::dib;

int TDib::FillDIB(RECT* rect, TDib* mask, DWORD colour)
{
    if (!rect || !IsMaskFor(mask, Header.biWidth, Header.biHeight)) return 0;
    Pixels p(this), m(mask);
    if (!p || !m) return 0;
    // The mask matches the whole image, not the rectangle, so the clipped coordinates address
    // both.
    RECT area = ClipToImage(*rect, p.width, p.height);
    if (IsEmpty(area)) return 0;
    BYTE c[4];
    KeyBytes(p.bytes, colour, c);
    RowProgress progress(*this, kTextFill, DWORD(area.bottom - area.top), false);
    for (LONG y = area.top; y < area.bottom; ++y) {
        BYTE* q = p.at(area.left, y);
        const BYTE* w = m.at(area.left, y);
        for (LONG x = area.left; x < area.right; ++x, q += p.bytes) {
            unsigned weight = *w++;
            // The mask pointer has already moved on and the loop header advances q, so skipping
            // keeps them in step.
            if (weight == 0) continue;
            for (int k = 0; k < p.bytes; ++k) q[k] = weight == 255 ? c[k] : Mix(c[k], q[k], weight);
        }
        // The result is ignored, so the fill always reaches its last row.
        progress.step();
    }
    return 1;
}
