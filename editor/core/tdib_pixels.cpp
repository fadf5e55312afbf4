// Row and pixel addressing, pixel access with and without a mask, the grey
// weighting and the two helpers of two-image operations.
#include <algorithm>

#include "editor/core/TDib.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/kernel/memory.h"

namespace {

// The pixels follow the header and biClrUsed entries of four bytes each, so 256 colours add 1024
// bytes. The product is formed in 64 bits so that it cannot wrap.
BYTE* PixelStart(BYTE* block, const BITMAPINFOHEADER& h) { return block + ts::dib::kInfoHeaderSize + 4ull * h.biClrUsed; }

LONG Clamp(LONG v, LONG hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// Saturates rather than wraps: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t ToInt16(LONG v) { return std::int16_t(std::clamp<LONG>(v, -32768, 32767)); }

// Depths other than 8 and 32 share index 1 with 24 bits.
int DepthIndex(WORD bits) { return bits == 8 ? 0 : bits == 32 ? 2 : 1; }

} // namespace

// A non-null result leaves the block locked, and the caller must unlock it. Rows are stored bottom
// up: in an image 100 high, y = 0 lies 99 rows into the pixels and y = 99 at their start.
BYTE* TDib::GetLinePointer(DWORD y)
{
    if (!hDib) return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDib));
    if (!p) return nullptr;
    DWORD height = DWORD(Header.biHeight);
    // Row -1 (and 65535) is taken as the bottom row: the start of the pixels.
    if (y >= height || y == 65535) y = height - 1;
    return PixelStart(p, Header) + std::uint64_t(height - 1 - y) * LineBytes;
}

// Points outside the image are moved to the nearest edge pixel. As with GetLinePointer, a non-null
// result leaves the block locked for the caller to release.
BYTE* TDib::GetPointer(LONG x, LONG y)
{
    if (!hDib) return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDib));
    if (!p) return nullptr;
    x = Clamp(x, Header.biWidth - 1);
    y = Clamp(y, Header.biHeight - 1);
    return PixelStart(p, Header) + std::uint64_t(Header.biHeight - 1 - y) * LineBytes +
           std::uint64_t(x) * Header.biBitCount / 8;
}

// The step from the end of a walk of n pixels to the same column of the next stored row; n = 0
// means the full width. With LineBytes 32 and ten 24-bit pixels it is 2 after walking forward, or
// 62 when back is set and the pointer moved backwards.
LONG TDib::GetLineOffset(DWORD n, int back)
{
    if (n == 0) n = DWORD(Header.biWidth);
    LONG walked = LONG(std::uint64_t(n) * Header.biBitCount / 8);
    return back ? LONG(LineBytes) + walked : LONG(LineBytes) - walked;
}

DWORD TDib::GetPixel(POINT pt)
{
    BYTE* p = GetPointer(pt.x, pt.y);
    if (!p) return 0xFFFFFFFF;
    DWORD v;
    switch (Header.biBitCount) {
    case 24: v = RGB(p[2], p[1], p[0]); break;
    case 32: v = DWORD(p[3]) | DWORD(p[2]) << 8 | DWORD(p[1]) << 16 | DWORD(p[0]) << 24; break;
    // Repeats the level in three bytes: 0x40 gives 0x404040.
    default: v = DWORD(p[0]) * 0x010101u; break;
    }
    GlobalUnlock(hDib);
    return v;
}

namespace {

// The bytes of a packed colour in memory order for the bit count.
int ColourBytes(WORD bits, DWORD colour, BYTE out[4])
{
    // The inverse of the packing in GetPixel, so a colour read there can be written back unchanged
    // at the same depth. In 24 bits 0x332211 is stored as 33, 22, 11; in the default case only the
    // low byte counts.
    switch (bits) {
    case 24:
        out[0] = BYTE(colour >> 16), out[1] = BYTE(colour >> 8), out[2] = BYTE(colour);
        return 3;
    case 32:
        out[0] = BYTE(colour >> 24), out[1] = BYTE(colour >> 16), out[2] = BYTE(colour >> 8), out[3] = BYTE(colour);
        return 4;
    default:
        out[0] = BYTE(colour);
        return 1;
    }
}

} // namespace

int TDib::SetPixel(POINT pt, DWORD colour)
{
    BYTE* p = GetPointer(pt.x, pt.y);
    if (!p) return 0;
    BYTE bytes[4];
    int n = ColourBytes(Header.biBitCount, colour, bytes);
    std::copy(bytes, bytes + n, p);
    GlobalUnlock(hDib);
    return 1;
}

int TDib::SetPixel(POINT pt, DWORD colour, TDib* mask)
{
    if (!hDib || !mask || !mask->hDib) return 0;
    BYTE* m = mask->GetPointer(pt.x, pt.y);
    if (!m) return 0;
    unsigned w = m[0];
    // The weight is already copied, so the mask can be unlocked before this image is locked, and
    // no later return has to release it.
    GlobalUnlock(mask->hDib);
    BYTE* p = GetPointer(pt.x, pt.y);
    if (!p) return 0;
    BYTE bytes[4];
    int n = ColourBytes(Header.biBitCount, colour, bytes);
    // Between the extremes the colours are mixed by weight: w = 64 with new 200 over old 100 gives
    // (12800 + 19100) / 255 = 125. A weight of 0 writes nothing but still returns 1.
    if (w == 255) std::copy(bytes, bytes + n, p);
    else if (w != 0)
        for (int i = 0; i < n; ++i) p[i] = BYTE((w * bytes[i] + (255 - w) * p[i]) / 255);
    GlobalUnlock(hDib);
    return 1;
}

// The weights add up to 256 and the 128 rounds to nearest. White gives 65408 / 256 = 255, so the
// result always fits a byte.
BYTE TDib::GetGreyVal(BYTE r, BYTE g, BYTE b) { return BYTE((77u * r + 150u * g + 29u * b + 128u) / 256u); }

BYTE TDib::GetGreyVal(BYTE c, BYTE m, BYTE y, BYTE k)
{
    DWORD rgb = KvtCmykToRgb(c, m, y, k);
    return GetGreyVal(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Numbers the depth pairs 0 to 8, with the other image as the high digit: an 8-bit image with a
// 32-bit other gives 6. A null other counts as this image's own depth.
int TDib::GetCalcMode(TDib* other)
{
    WORD otherBits = other ? other->Header.biBitCount : Header.biBitCount;
    return 3 * DepthIndex(otherBits) + DepthIndex(Header.biBitCount);
}

void TDib::GetCalcRect(RECT* pos, TDib* src, RECT* srcRect, RECT* dstRect)
{
    // The size comes from src; only the left and top of pos are used.
    LONG w = src->Header.biWidth, h = src->Header.biHeight;
    LONG dl = pos->left, dt = pos->top, dr = dl + w, db = dt + h;
    LONG sl = 0, st = 0, sr = w, sb = h;
    // What hangs over the left edge is dropped from the source too: a left of -20 makes sl 20 and
    // dl 0.
    if (dl < 0) sl -= dl, dl = 0;
    if (dt < 0) st -= dt, dt = 0;
    if (dr > Header.biWidth) sr -= dr - Header.biWidth;
    if (db > Header.biHeight) sb -= db - Header.biHeight;
    // A source wholly outside the image leaves an empty overlap, never an
    // inverted one that a caller would walk as a huge extent.
    sr = std::max(sr, sl);
    sb = std::max(sb, st);
    *srcRect = RECT{ToInt16(sl), ToInt16(st), ToInt16(sr), ToInt16(sb)};
    *dstRect = RECT{ToInt16(dl), ToInt16(dt), ToInt16(dr), ToInt16(db)};
}
