// The screen-format copy of the picture (hDDB): made by SetupData after a
// load or a new picture, refreshed rectangle by rectangle after every change,
// and copied (or stretched) to the window when it paints.
//
// Displays of 4 bits or fewer, RGB pictures on displays of 8 bits or fewer
// and CMYK pictures always go through a converted copy of the changed
// rectangle (KVTUTL ordinal 46: dithered, with a palette at 8 bits or fewer);
// otherwise the picture's own rows feed the copy.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/row_bands.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/display_dither.h"
#include "editor/window/window_texts.h"

namespace {

// Target depth of the converted copy for a display depth.
int ConvertedDepth(int devDepth)
{
    if (devDepth <= 1) return 1;
    if (devDepth <= 4) return 4;
    if (devDepth <= 8) return 8;
    return 24;
}

// A locked packed DIB: its header (as BITMAPINFO) and first pixel row.
struct LockedDib {
    HGLOBAL handle = 0;
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;

    explicit LockedDib(HGLOBAL h) : handle(h)
    {
        auto* p = h ? static_cast<const BYTE*>(GlobalLock(h)) : nullptr;
        if (!p) return;
        info = reinterpret_cast<const BITMAPINFO*>(p);
        bits = p + 40 + KvtColorTableSize(&info->bmiHeader);
    }
    ~LockedDib()
    {
        if (info) GlobalUnlock(handle);
    }
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    explicit operator bool() const { return info != nullptr; }
};

// A 256-entry grey palette (entry i = i, i, i).
HPALETTE GreyPalette()
{
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
    return CreatePalette(lp);
}

// A display copy of the picture's size and the screen's depth in `ddb`: the
// one there is kept (it is set again in place), otherwise a new one.
void MakeDisplayCopy(HDC dc, HBITMAP& ddb, int width, int height)
{
    BITMAP bm{};
    bool reuse = ddb && GetObject(ddb, sizeof bm, &bm) && bm.bmWidth == width && bm.bmHeight == height &&
        bm.bmBitsPixel * bm.bmPlanes == GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    if (reuse) return;
    if (ddb) DeleteObject(ddb);
    ddb = CreateCompatibleBitmap(dc, width, height);
}

} // namespace

void TDibWindow::Paint(HDC dc, PAINTSTRUCT& ps)
{
    POINT c[2] = {{ps.rcPaint.left, ps.rcPaint.top}, {ps.rcPaint.right, ps.rcPaint.bottom}};
    MyDPtoLP(c, 2);
    RECT r{c[0].x, c[0].y, c[1].x, c[1].y};
    if (!IntersectRect(&r, &r, &rcImage)) return;
    CopyDDB(dc, &r, hDDB, SRCCOPY);
    if (bSkewMode)
        DrawSkewRect(dc);
    else
        DrawSelection(dc);
}

void TDibWindow::CopyDDB(HDC dc, RECT* r, HBITMAP bitmap, DWORD rop)
{
    if (!bitmap || IsRectEmpty(r)) return;
    if (bitmap == hDDB) {
        // Right and bottom are inclusive here.
        RECT shown{r->left, r->top, std::int16_t(r->right + 1), std::int16_t(r->bottom + 1)};
        FlushDisplay(iScale <= -2 ? nullptr : &shown);
    }
    SetViewportOrg(dc, 0, 0);
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) return;
    // A bitmap lives in one DC at a time: while a stroke draws into the
    // display copy in its memory DC, the window is painted from there.
    HGDIOBJ probe = SelectObject(mem, bitmap);
    if (!probe) {
        DeleteDC(mem);
        if (bitmap == hDDB && hMemDC) SendDDB(dc, hMemDC, r, rop);
        return;
    }
    SelectObject(mem, probe);
    HBITMAP reduced = bitmap == hDDB && iScale <= -2 ? ReducedCopy(-iScale) : 0;
    HGDIOBJ old = SelectObject(mem, reduced ? reduced : bitmap);
    if (reduced)
        SendReduced(dc, mem, *r, rop);
    else
        SendDDB(dc, mem, r, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void TDibWindow::SendDDB(HDC dest, HDC mem, RECT* r, DWORD rop)
{
    HPALETTE oldDest = 0, oldMem = 0;
    bool palette = DevDepth <= 8 && hPalette;
    if (palette) {
        oldMem = SelectPalette(mem, hPalette, TRUE);
        oldDest = SelectPalette(dest, hPalette, TRUE);
        RealizePalette(dest);
    }
    // Right and bottom are inclusive here; the block stops at the picture's edge.
    LONG left = std::max<LONG>(r->left, 0), top = std::max<LONG>(r->top, 0);
    LONG cw = std::min<LONG>(LONG(r->right) - left + 1, LONG(wWidth) - left);
    LONG ch = std::min<LONG>(LONG(r->bottom) - top + 1, LONG(wHeight) - top);
    LONG sx = Scroller ? Scroller->XPos * Scroller->XUnit : 0;
    LONG sy = Scroller ? Scroller->YPos * Scroller->YUnit : 0;
    LONG ox = ptOrigin.x, oy = ptOrigin.y;
    int s = iScale;
    if (cw > 0 && ch > 0) {
        if (s >= 2) {
            SetStretchBltMode(dest, COLORONCOLOR);
            StretchBlt(dest, int(ox + left * s - sx), int(oy + top * s - sy), int(cw * s), int(ch * s), mem, int(left),
                int(top), int(cw), int(ch), rop);
        } else if (s <= -2) {
            // Whole blocks of k x k pixels from a block boundary, so that every
            // screen pixel samples the same image pixel however the window
            // was damaged.
            LONG k = -s;
            LONG bx = left / k, by = top / k;
            LONG dw = std::min((LONG(r->right) + 1 - bx * k + k - 1) / k, LONG(wWidth) / k - bx);
            LONG dh = std::min((LONG(r->bottom) + 1 - by * k + k - 1) / k, LONG(wHeight) / k - by);
            if (dw > 0 && dh > 0) {
                SetStretchBltMode(dest, COLORONCOLOR);
                StretchBlt(dest, int(ox + bx - sx), int(oy + by - sy), int(dw), int(dh), mem, int(bx * k), int(by * k),
                    int(dw * k), int(dh * k), rop);
            }
        } else {
            BitBlt(dest, int(left + ox - sx), int(top + oy - sy), int(cw), int(ch), mem, int(left), int(top), rop);
        }
    }
    if (palette) {
        SelectPalette(mem, oldMem, TRUE);
        SelectPalette(dest, oldDest, TRUE);
    }
}

HBITMAP TDibWindow::ReducedCopy(int k)
{
    FlushDisplay();
    if (hReduced_ && reducedBy_ == k) return hReduced_;
    DropReduced();
    int w = wWidth / k, h = wHeight / k;
    if (w < 1 || h < 1 || !hDDB) return 0;
    HDC dc = GetDC(HWindow);
    hReduced_ = CreateCompatibleBitmap(dc, w, h);
    ReleaseDC(HWindow, dc);
    if (!hReduced_) return 0;
    reducedBy_ = k;
    RefreshReduced(rcImage);
    return hReduced_;
}

void TDibWindow::DropReduced()
{
    if (hReduced_) DeleteObject(hReduced_);
    hReduced_ = 0;
    reducedBy_ = 0;
}

// The reduced pixels whose source pixel lies in r (image coordinates).
void TDibWindow::RefreshReduced(const RECT& r)
{
    if (!hReduced_) return;
    LONG k = reducedBy_;
    LONG i0 = (r.left + k - 1) / k, j0 = (r.top + k - 1) / k;
    LONG i1 = std::min<LONG>((r.right + k - 1) / k, wWidth / k),
         j1 = std::min<LONG>((r.bottom + k - 1) / k, wHeight / k);
    if (i1 <= i0 || j1 <= j0) return;
    HDC dc = GetDC(HWindow);
    HDC from = CreateCompatibleDC(dc), to = CreateCompatibleDC(dc);
    HGDIOBJ oldFrom = SelectObject(from, hDDB), oldTo = SelectObject(to, hReduced_);
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, int(i0), int(j0), int(i1 - i0), int(j1 - j0), from, int(i0 * k), int(j0 * k), int((i1 - i0) * k),
        int((j1 - j0) * k), SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(HWindow, dc);
}

// SendDDB's reduced case, copied 1:1 from the reduced display copy.
void TDibWindow::SendReduced(HDC dest, HDC mem, const RECT& r, DWORD rop)
{
    HPALETTE oldDest = 0, oldMem = 0;
    bool palette = DevDepth <= 8 && hPalette;
    if (palette) {
        oldMem = SelectPalette(mem, hPalette, TRUE);
        oldDest = SelectPalette(dest, hPalette, TRUE);
        RealizePalette(dest);
    }
    LONG k = reducedBy_;
    LONG bx = std::max<LONG>(r.left, 0) / k, by = std::max<LONG>(r.top, 0) / k;
    LONG dw = std::min((LONG(r.right) + 1 - bx * k + k - 1) / k, LONG(wWidth) / k - bx);
    LONG dh = std::min((LONG(r.bottom) + 1 - by * k + k - 1) / k, LONG(wHeight) / k - by);
    LONG sx = Scroller ? Scroller->XPos * Scroller->XUnit : 0;
    LONG sy = Scroller ? Scroller->YPos * Scroller->YUnit : 0;
    if (dw > 0 && dh > 0)
        BitBlt(
            dest, int(ptOrigin.x + bx - sx), int(ptOrigin.y + by - sy), int(dw), int(dh), mem, int(bx), int(by), rop);
    if (palette) {
        SelectPalette(mem, oldMem, TRUE);
        SelectPalette(dest, oldDest, TRUE);
    }
}

BOOL TDibWindow::SetupData()
{
    BOOL ok = SetupDisplay();
    // A fresh mask: nothing selected.
    if (ok) ResetMask();
    return ok;
}

BOOL TDibWindow::SetupDisplay()
{
    // The whole copy is made again.
    if (hStale_) DeleteObject(hStale_);
    hStale_ = 0;
    wWidth = WORD(Dib->Header.biWidth);
    wHeight = WORD(Dib->Header.biHeight);
    SetRect(&rcImage, 0, 0, wWidth, wHeight);
    AdjustSize();
    Info.rcLastImage = rcImage;
    if (Scroller) Scroller->ScrollTo(0, 0);

    HDC dc = GetDC(HWindow);
    HPALETTE oldPalette = 0;
    auto usePalette = [&](HPALETTE made) {
        if (made) {
            if (hPalette) DeleteObject(hPalette);
            hPalette = made;
        }
        if (hPalette) {
            HPALETTE old = SelectPalette(dc, hPalette, FALSE);
            if (!oldPalette) oldPalette = old;
            RealizePalette(dc);
        }
    };
    auto converted = [&](bool keepPalette) {
        bDither = 1;
        Dib->OpenWaitDlg(const_cast<char*>(ts::dib::kTextDither), 0);
        HPALETTE made = 0;
        HGLOBAL b = KvtConvertDepth(Dib->hDib, ConvertedDepth(DevDepth), &rcImage, &made);
        Dib->CloseWaitDlg();
        if (b && keepPalette)
            usePalette(made);
        else if (made)
            DeleteObject(made);
        return b;
    };

    // Colour pictures on 8-bit screens: dithered straight into the display
    // copy, which is then done.
    if (DevDepth > 4 && DevDepth < 9 && wBytesPerPixel > 1) {
        Dib->Mode = wBytesPerPixel == 4 ? MODE_CMYK : MODE_RGB;
        DropReduced();
        MakeDisplayCopy(dc, hDDB, wWidth, wHeight);
        bool done = false;
        if (hDDB) {
            usePalette(ts::kvtutl::MakeDitherPalette());
            Dib->OpenWaitDlg(const_cast<char*>(ts::dib::kTextDither), 0);
            done = ts::dib::DitherIntoCopy(dc, hDDB, Dib->hDib, rcImage);
            Dib->CloseWaitDlg();
        }
        if (done) {
            bDither = 1;
            if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
            ReleaseDC(HWindow, dc);
            TakeColors();
            if (HWND frame = FrameWindow()) PostMessage(frame, WM_COMMAND, CM_COLORCHANGED, 0);
            return TRUE;
        }
    }

    HGLOBAL block = 0;
    if (DevDepth < 5) {
        block = converted(true);
    } else if (wBytesPerPixel == 1) {
        Dib->Mode = MODE_GREY;
        block = Dib->hDib;
        bDither = 0;
        if (DevDepth < 9) usePalette(GreyPalette());
    } else if (wBytesPerPixel == 4) {
        Dib->Mode = MODE_CMYK;
        block = converted(DevDepth <= 8);
    } else {
        Dib->Mode = MODE_RGB;
        if (DevDepth < 9) {
            block = converted(true);
        } else {
            block = Dib->hDib;
            bDither = 0;
        }
    }
    if (!block) {
        if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
        ReleaseDC(HWindow, dc);
        return FALSE;
    }

    BOOL result = TRUE;
    DropReduced();
    {
        LockedDib b(block);
        MakeDisplayCopy(dc, hDDB, wWidth, wHeight);
        if (hDDB && b)
            SetDIBits(dc, hDDB, 0, wHeight, b.bits, b.info, DIB_RGB_COLORS);
        else
            result = FALSE;
    }
    if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
    ReleaseDC(HWindow, dc);
    if (bDither) GlobalFree(block);

    TakeColors();
    if (HWND frame = FrameWindow()) PostMessage(frame, WM_COMMAND, CM_COLORCHANGED, 0);
    return result;
}

void TDibWindow::ResetMask()
{
    bool reuse = MaskDib->hDib && MaskDib->Header.biBitCount == 8 && MaskDib->Header.biWidth == wWidth &&
        MaskDib->Header.biHeight == wHeight;
    if (!reuse) {
        MaskDib->Clear();
        MaskDib->Allocate(8, wWidth, wHeight);
        return;
    }
    if (BYTE* top = MaskDib->GetLinePointer(0)) {
        // Cleared in ranges of rows on several threads: a large mask takes a
        // single thread longer than the dither of the display copy.
        BYTE* bottom = top - std::uint64_t(wHeight - 1) * MaskDib->LineBytes;
        std::size_t line = MaskDib->LineBytes;
        LONG rows = LONG(wHeight);
        ts::dib::ForEachRowRange(
            rows, ts::dib::RowThreads(rows, line * 4), nullptr, [bottom, line](unsigned, LONG first, LONG end) {
                std::memset(bottom + std::uint64_t(first) * line, 0, std::size_t(end - first) * line);
            });
        GlobalUnlock(MaskDib->hDib);
    }
}

void TDibWindow::UpdateDDBfromDIB(RECT* rect, TDib* image)
{
    if (!hDDB || !rect) return;
    // Callers pass selection and placement rectangles that may leave the picture.
    RECT r;
    if (!IntersectRect(&r, rect, &rcImage)) return;
    // A large refresh from the picture itself (a filter, an undo) waits for
    // the parts that are shown; a stroke draws into the copy, so not then.
    constexpr LONG kLargeArea = 1L << 20;
    bool large = LONG(r.right - r.left) * LONG(r.bottom - r.top) >= kLargeArea;
    if (large && image == Dib && !hMemDC && iScale > -2) {
        HRGN part = CreateRectRgnIndirect(&r);
        if (!hStale_) hStale_ = CreateRectRgn(0, 0, 0, 0);
        bool marked = part && hStale_ && CombineRgn(hStale_, hStale_, part, RGN_OR) != ERROR;
        if (part) DeleteObject(part);
        if (marked) return;
    }
    RefreshDisplayNow(r, image, true);
}

void TDibWindow::FlushDisplay(const RECT* r)
{
    if (!hStale_) return;
    // What is due: the stale part inside r, or all of it.
    HRGN due = r ? CreateRectRgnIndirect(r) : 0;
    if (due && CombineRgn(due, due, hStale_, RGN_AND) == ERROR) {
        DeleteObject(due);
        due = 0;
    }
    RECT box;
    if (GetRgnBox(due ? due : hStale_, &box) != NULLREGION && IntersectRect(&box, &box, &rcImage)) {
        // Its box is taken off first; no wait message opens over a paint.
        HRGN done = CreateRectRgnIndirect(&box);
        if (!done || CombineRgn(hStale_, hStale_, done, RGN_DIFF) == ERROR) SetRectRgn(hStale_, 0, 0, 0, 0);
        if (done) DeleteObject(done);
        RefreshDisplayNow(box, Dib, false);
    } else if (!r) {
        SetRectRgn(hStale_, 0, 0, 0, 0);
    }
    if (due) DeleteObject(due);
    if (hStale_ && GetRgnBox(hStale_, &box) == NULLREGION) {
        DeleteObject(hStale_);
        hStale_ = 0;
    }
}

void TDibWindow::RefreshDisplayNow(const RECT& area, TDib* image, bool wait)
{
    RECT r = area;
    HDC dc = GetDC(HWindow);
    HDC mem = CreateCompatibleDC(dc);
    if (bDither && ConvertedDepth(DevDepth) == 8 && wBytesPerPixel > 1 && UpdateDitheredCopy(mem, r, wait)) {
        DeleteDC(mem);
        ReleaseDC(HWindow, dc);
        RefreshReduced(r);
        return;
    }
    HGLOBAL block = 0;
    if (bDither) {
        if (wait) Dib->OpenWaitDlg(const_cast<char*>(ts::dib::kTextDither), 0);
        HPALETTE made = 0;
        block = KvtConvertDepth(Dib->hDib, ConvertedDepth(DevDepth), &r, &made);
        if (wait) Dib->CloseWaitDlg();
        if (block && made) {
            if (hPalette) DeleteObject(hPalette);
            hPalette = made;
        } else if (made) {
            DeleteObject(made);
        }
    } else {
        block = image ? image->hDib : 0;
    }
    HPALETTE oldPalette = 0;
    if (block && hPalette) {
        oldPalette = SelectPalette(mem, hPalette, FALSE);
        RealizePalette(mem);
    }
    if (LockedDib b{block}) {
        if (EqualRect(&r, &rcImage)) {
            SetDIBits(mem, hDDB, 0, wHeight, b.bits, b.info, DIB_RGB_COLORS);
        } else {
            HGDIOBJ old = SelectObject(mem, hDDB);
            int w = r.right - r.left, h = r.bottom - r.top;
            int xSrc = bDither ? 0 : r.left, ySrc = bDither ? 0 : wHeight - r.bottom;
            UINT lines = UINT(b.info->bmiHeader.biHeight);
            SetDIBitsToDevice(mem, r.left, r.top, w, h, xSrc, ySrc, 0, lines, b.bits, b.info, DIB_RGB_COLORS);
            SelectObject(mem, old);
        }
    }
    if (oldPalette) SelectPalette(mem, oldPalette, FALSE);
    DeleteDC(mem);
    ReleaseDC(HWindow, dc);
    if (bDither && block) GlobalFree(block);
    RefreshReduced(r);
}

// The rectangle of a dithered display copy dithered again in place, through
// the copy's own palette.
bool TDibWindow::UpdateDitheredCopy(HDC mem, const RECT& r, bool wait)
{
    if (!hPalette || !ts::dib::HoldsDitherColours(hPalette)) return false;
    HPALETTE oldPalette = 0;
    {
        oldPalette = SelectPalette(mem, hPalette, FALSE);
        RealizePalette(mem);
    }
    if (wait) Dib->OpenWaitDlg(const_cast<char*>(ts::dib::kTextDither), 0);
    bool done = ts::dib::DitherIntoCopy(mem, hDDB, Dib->hDib, r);
    if (wait) Dib->CloseWaitDlg();
    if (oldPalette) SelectPalette(mem, oldPalette, FALSE);
    return done;
}

void TDibWindow::UpdateSelection(RECT* rect)
{
    if (!HWindow) return;
    RECT r;
    if (Info.bTracking || bMove) {
        if (!rect || !IntersectRect(&r, rect, &rcImage)) return;
        POINT c[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MyLPtoDP(c, 2);
        // A reduced picture's last partial screen pixel is included.
        RECT client{c[0].x, c[0].y, std::int16_t(c[1].x + 1), std::int16_t(c[1].y + 1)};
        InvalidateRect(HWindow, &client, FALSE);
        UpdateWindow(HWindow);
    } else {
        InvalidateRect(HWindow, nullptr, TRUE);
    }
}
