// The entries of the display library. Bitmap handles are the device
// bitmaps' own; each is checked against the library's records.
#include "viewer/app/picdisp/pic_entries.h"

#include "viewer/app/picdisp/display_bitmaps.h"

using namespace picdisp;

namespace {

// The caller holds BitmapsLock. Zero and negative values, among them the -1 of a failed PicInit,
// are turned away without a search.
DisplayBitmap* Find(std::int16_t bitmap) { return bitmap > 0 ? FindBitmapRecord(static_cast<HBITMAP>(bitmap)) : nullptr; }

// The depth of the screen the viewer draws on.
int ScreenDepth()
{
    const HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // Without an information context the screen counts as true colour, which makes PicInitPal fall
    // back to the 6-level cube.
    const int depth = ic ? GetDeviceCaps(ic, BITSPIXEL) : 24;
    if (ic) DeleteDC(ic);
    return depth;
}

} // namespace

// Nothing is set up here, because the table and palettes come into being on first use.
std::int16_t PicEntry(HWND) { return 0; }

HPALETTE PicInitPal()
{
    // True-colour screens draw without a palette; the viewer still gets one
    // to select and delete.
    const Reduction r = ReductionFor(ScreenDepth());
    // Because the caller deletes the result, this is a fresh palette and not the shared one that
    // DisplayPalette keeps selected in the memory DCs.
    return MakePalette(r == Reduction::None ? Reduction::Cube6 : r);
}

std::int16_t PicInit(HDC dc, std::int16_t width, std::int16_t height)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    const HBITMAP b = AddBitmap(dc, width, height);
    // Handles travel as positive 16-bit numbers. One of 0x8000 or more would turn negative and be
    // refused by Find, so it is reported as -1.
    return b && b < 0x8000 ? static_cast<std::int16_t>(b) : std::int16_t{-1};
}

std::int16_t PicInitOn(HDC dc, std::int16_t width, std::int16_t height, BYTE FAR* lines)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    // When the store's lines cannot be shared because of the screen depth or block size, this
    // still yields an ordinary bitmap, to be filled by PicPut.
    const HBITMAP b = AddBitmapOn(dc, width, height, lines);
    return b && b < 0x8000 ? static_cast<std::int16_t>(b) : std::int16_t{-1};
}

std::int16_t PicLock(HDC, std::int16_t bitmap)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    DisplayBitmap* b = Find(bitmap);
    if (!b) return PIC_NO_BITMAP;
    ++b->locks;
    // Realise the display colours so the dithered indices reach the
    // system palette entries that hold them.
    if (b->reduction != Reduction::None) RealizePalette(b->memory);
    return DEC_OK;
}

std::int16_t PicUnlock(std::int16_t bitmap)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    DisplayBitmap* b = Find(bitmap);
    if (!b) return PIC_NO_BITMAP;
    // The count stops at 0, so a surplus unlock does no harm and still returns DEC_OK.
    if (b->locks > 0) --b->locks;
    return DEC_OK;
}

HDC PicPut(std::int16_t bitmap, std::int16_t first, std::int16_t count, BYTE FAR* lines)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    DisplayBitmap* b = Find(bitmap);
    // The DC returned below remains the record's own: the caller copies from it but must not
    // delete it, and it is gone after PicQuit.
    if (!b || !PutLines(*b, first, count, lines)) return 0;
    return b->memory;
}

std::int16_t PicRedraw(HDC dc, std::int16_t bitmap, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                       std::int16_t sx, std::int16_t sy)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    DisplayBitmap* b = Find(bitmap);
    if (!b) return PIC_NO_BITMAP;
    // An empty block succeeds without drawing, but the handle has been checked first, so a bad one
    // is still reported.
    if (w > 0 && h > 0) BitBlt(dc, x, y, w, h, b->memory, sx, sy, SRCCOPY);
    return DEC_OK;
}

std::int16_t PicRedrawBox(HDC dc, std::int16_t bitmap, std::int16_t left, std::int16_t top, std::int16_t w,
                          std::int16_t h)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    DisplayBitmap* b = Find(bitmap);
    if (!b) return PIC_NO_BITMAP;
    if (w <= 0 || h <= 0) return DEC_OK;
    // The frame's four one-pixel sides, as FrameRect draws them.
    const int right = left + w - 1, bottom = top + h - 1;
    // Source and target use the same coordinates, so the bitmap must have been drawn at the DC's
    // origin. The far sides lie inside the box: left 10 with w 5 gives right 14.
    BitBlt(dc, left, top, w, 1, b->memory, left, top, SRCCOPY);
    BitBlt(dc, left, bottom, w, 1, b->memory, left, bottom, SRCCOPY);
    BitBlt(dc, left, top, 1, h, b->memory, left, top, SRCCOPY);
    BitBlt(dc, right, top, 1, h, b->memory, right, top, SRCCOPY);
    return DEC_OK;
}

std::int16_t PicPalette(HDC dc, HPALETTE palette)
{
    // No lock is needed, since only the caller's DC and palette are involved.
    if (!palette || !SelectPalette(dc, palette, FALSE)) return 0;
    return static_cast<std::int16_t>(RealizePalette(dc));
}

std::int16_t PicQuit(std::int16_t bitmap)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    return bitmap > 0 && RemoveBitmap(static_cast<HBITMAP>(bitmap)) ? 0 : PIC_NO_BITMAP;
}

int PicExit(int)
{
    std::lock_guard<std::mutex> guard(BitmapsLock());
    // The memory DCs of indexed bitmaps have the display palettes selected, so they must be
    // deleted before the palettes are.
    RemoveAllBitmaps();
    DeleteDisplayPalettes();
    return 1;
}
