// Pasting and filling inside a region of the graphics engine: a point of
// the image is written when it lies in the region (every point when the
// region is 0).
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "platform/gdi/gdi.h"

namespace ts::dib {
int KeyBytes(int bytes, DWORD colour, BYTE out[4]);
} // namespace ts::dib

using namespace ts::dib;

namespace {

inline bool Inside(UINT hrgn, LONG x, LONG y) { return hrgn == 0 || PtInRegion(HRGN(hrgn), int(x), int(y)); }

} // namespace

int TDib::PasteDIB(RECT* rect, TDib* src, UINT hrgn)
{
    if (!rect || !src || src->Header.biBitCount != Header.biBitCount ||
        src->Header.biWidth != LONG(rect->right) - rect->left || src->Header.biHeight != LONG(rect->bottom) - rect->top)
        return 0;
    Pixels d(this), s(src);
    if (!d || !s) return 0;
    // Only the part of the rectangle inside this image is written.
    RECT area = ClipToImage(*rect, d.width, d.height);
    if (IsEmpty(area)) return 0;
    RowProgress progress(*this, kTextPaste, DWORD(area.bottom - area.top), false);
    for (LONG y = area.top; y < area.bottom; ++y) {
        BYTE* q = d.at(area.left, y);
        const BYTE* p = s.at(area.left - rect->left, y - rect->top);
        for (LONG x = area.left; x < area.right; ++x, q += d.bytes, p += d.bytes)
            if (Inside(hrgn, x, y)) std::memcpy(q, p, size_t(d.bytes));
        progress.step();
    }
    return 1;
}

int TDib::FillDIB(RECT* rect, UINT hrgn, DWORD colour)
{
    if (!rect) return 0;
    Pixels p(this);
    if (!p) return 0;
    RECT area = ClipToImage(*rect, p.width, p.height);
    if (IsEmpty(area)) return 0;
    BYTE c[4];
    KeyBytes(p.bytes, colour, c);
    RowProgress progress(*this, kTextFill, DWORD(area.bottom - area.top), false);
    for (LONG y = area.top; y < area.bottom; ++y) {
        BYTE* q = p.at(area.left, y);
        for (LONG x = area.left; x < area.right; ++x, q += p.bytes)
            if (Inside(hrgn, x, y)) std::memcpy(q, c, size_t(p.bytes));
        progress.step();
    }
    return 1;
}
