/*
 * Vets picture blocks by handle and header; ask OwnsBlock before AdoptShaped, which frees what it
 * refuses, even a block an image still holds.
 */
#include "editor/window/window_handles.h"

namespace ts::window {

bool SameShape(const TDib* a, const TDib* b)
{
    return a && b && a->hDib && b->hDib && a->Header.biWidth == b->Header.biWidth &&
        a->Header.biHeight == b->Header.biHeight && a->Header.biBitCount == b->Header.biBitCount;
}

bool OwnsBlock(const TDibWindow& w, HGLOBAL h)
{
    if (!h) return false;
    // CopyDib and CopyMsk belong to the class, so their blocks count for every window.
    for (const TDib* d :
        {w.Dib, w.UndoDib, w.FloatDib, w.SavedDib, w.MaskDib, w.FloatMsk, TDibWindow::CopyDib, TDibWindow::CopyMsk})
        if (d && d->hDib == h) return true;
    for (const TDib* d : w.StashDib)
        if (d && d->hDib == h) return true;
    return false;
}

bool AdoptShaped(TDib& into, HGLOBAL h, LONG width, LONG height, WORD bits)
{
    if (!h) return false;
    TDib probe;
    bool fits = probe.SetHandle(UINT(h)) && probe.Header.biCompression == 0 && probe.Header.biWidth == width &&
        probe.Header.biHeight == height && probe.Header.biBitCount == bits;
    // Detached first, so that h has a single holder when `into` takes it or GlobalFree releases
    // it.
    probe.hDib = 0;
    if (!fits || !into.SetHandle(UINT(h))) {
        GlobalFree(h);
        return false;
    }
    return true;
}

} // namespace ts::window
