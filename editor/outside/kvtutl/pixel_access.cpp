// Row addresses, one packed pixel read or written, and the blend.
#include <cstring>

#include "editor/outside/kvtutl/kvtutl.h"

namespace {

// The header's facts a pixel access needs; false for headers that are not
// an uncompressed picture the editor works on.
bool Facts(const BITMAPINFOHEADER* dib, LONG& width, LONG& height, int& bytes)
{
    // Each function here runs this check first, so a null header or an unsupported format ends in
    // a null pointer, FALSE or the error word.
    if (!dib) return false;
    BITMAPINFOHEADER h;
    // Copied out so the fields can be read whatever the alignment of the caller's pointer.
    std::memcpy(&h, dib, sizeof h);
    if (h.biSize != ts::dib::kInfoHeaderSize || h.biCompression != ts::dib::kCompressionNone) return false;
    if (h.biWidth < 1 || h.biHeight < 1 || h.biWidth > ts::dib::kMaxDimension || h.biHeight > ts::dib::kMaxDimension)
        return false;
    if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) return false;
    width = h.biWidth, height = h.biHeight, bytes = h.biBitCount / 8;
    return true;
}

} // namespace

BYTE FAR* KvtRowPointer(const BITMAPINFOHEADER FAR* dib, int row)
{
    LONG width, height;
    int bytes;
    if (!Facts(dib, width, height, bytes) || row < 0 || row >= height) return nullptr;
    auto* base = reinterpret_cast<BYTE*>(const_cast<BITMAPINFOHEADER*>(dib));
    std::uint64_t line = ts::dib::RowBytes(std::uint64_t(width), std::uint64_t(bytes) * 8);
    // Row 0 is the top but is stored last: with a height of 10 it lies 9 lines past the first
    // stored row, and row 9 lies at the start. Facts refuses heights below 1, so only bottom-up
    // pictures get here.
    return base + ts::dib::kInfoHeaderSize + KvtColorTableSize(dib) + std::uint64_t(height - 1 - row) * line;
}

BOOL KvtPutPixel(const BITMAPINFOHEADER FAR* dib, POINT p, BYTE FAR* row, WORD, DWORD value)
{
    LONG width, height;
    int bytes;
    // Only p.x is checked; p.y goes unused, because the caller's row pointer already picks the
    // line.
    if (!row || !Facts(dib, width, height, bytes) || p.x < 0 || p.x >= width) return FALSE;
    BYTE* px = row + std::size_t(p.x) * std::size_t(bytes);
    switch (bytes) {
    case 1: px[0] = BYTE(value); break;
    // A COLORREF keeps red in its low byte, while the pixel is stored blue first.
    case 3: px[0] = GetBValue(value), px[1] = GetGValue(value), px[2] = GetRValue(value); break;
    // The value's highest byte goes first in memory: 0x11223344 is stored as 11 22 33 44.
    // KvtGetPixel must keep the same order.
    default: px[0] = BYTE(value >> 24), px[1] = BYTE(value >> 16), px[2] = BYTE(value >> 8), px[3] = BYTE(value); break;
    }
    return TRUE;
}

DWORD KvtGetPixel(const BITMAPINFOHEADER FAR* dib, POINT p, const BYTE FAR* row, WORD, WORD FAR* error)
{
    LONG width, height;
    int bytes;
    bool ok = row && Facts(dib, width, height, bytes) && p.x >= 0 && p.x < width;
    if (error) *error = ok ? 0 : 1;
    // 0 is also a valid pixel value, so only the error word tells a failure from black.
    if (!ok) return 0;
    const BYTE* px = row + std::size_t(p.x) * std::size_t(bytes);
    switch (bytes) {
    case 1: return px[0];
    case 3: return RGB(px[2], px[1], px[0]);
    default: return DWORD(px[3]) | DWORD(px[2]) << 8 | DWORD(px[1]) << 16 | DWORD(px[0]) << 24;
    }
}

DWORD KvtBlendPixel(DWORD current, DWORD paint, BYTE strength, BYTE coverage, WORD bytesPerPixel)
{
    // Both factors reach 255, so w is at most 65025 and keep cannot wrap below zero.
    const DWORD w = DWORD(strength) * coverage, keep = 65025 - w;
    const int n = bytesPerPixel >= 4 ? 4 : bytesPerPixel >= 3 ? 3 : 1;
    DWORD out = 0;
    for (int i = 0; i < n; ++i) {
        const DWORD c = (current >> (8 * i)) & 0xFF, v = (paint >> (8 * i)) & 0xFF;
        // Adding 32512 rounds to nearest. Current 100, paint 200, strength 255 and coverage 128
        // give w = 32640 and (3238500 + 6528000 + 32512) / 65025 = 150.
        out |= ((c * keep + v * w + 32512) / 65025) << (8 * i);
    }
    return out;
}
