// Cutting a rectangle out of an image. A rectangle reaching past the image
// keeps its size: the part inside is copied and the rest stays 0, so a cut
// mask reads "not selected" there and a paste back at the corner keeps its
// place.
#include <algorithm>
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"

namespace ts::dib {

bool CopyRect(TDib& from, const RECT& rect, TDib& dst, RowProgress* progress)
{
    LONG w = LONG(rect.right) - rect.left, h = LONG(rect.bottom) - rect.top;
    if (w <= 0 || h <= 0 || dst.Header.biWidth != w || dst.Header.biHeight != h ||
        dst.Header.biBitCount != from.Header.biBitCount)
        return false;
    Pixels in(&from), out(&dst);
    if (!in || !out) return false;
    RECT inside = ClipToImage(rect, in.width, in.height);
    size_t n = size_t(std::max(0, inside.right - inside.left)) * size_t(in.bytes);
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        if (y >= inside.top && y < inside.bottom && n)
            std::memcpy(out.at(inside.left - rect.left, y - rect.top), in.at(inside.left, y), n);
        if (progress) progress->step();
    }
    return true;
}

OwnedDib CutRect(TDib& from, const RECT& rect, RowProgress* progress)
{
    if (IsEmpty(rect) || !WorkingBytes(from) || !from.hDib) return nullptr;
    OwnedDib made = NewDib(from.Header.biBitCount, LONG(rect.right) - rect.left, LONG(rect.bottom) - rect.top);
    if (!made || !CopyRect(from, rect, *made, progress)) return nullptr;
    return made;
}

} // namespace ts::dib

using namespace ts::dib;

TDib* TDib::CutDIB(RECT* rect)
{
    if (!rect) return nullptr;
    RowProgress progress(*this, kTextCut, DWORD(std::max(0, rect->bottom - rect->top)), false);
    return CutRect(*this, *rect, &progress).release();
}

int TDib::CutDIB(RECT* rect, TDib* dst)
{
    if (!rect || !dst || IsEmpty(*rect)) return 0;
    RowProgress progress(*this, kTextCut, DWORD(rect->bottom - rect->top), false);
    return CopyRect(*this, *rect, *dst, &progress) ? 1 : 0;
}
