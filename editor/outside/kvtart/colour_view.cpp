/*
 * Keeps the library's instance handle in one shared slot that callers set and read through a
 * reference, and draws computed 24-bit pictures by copying their tight rows into padded ones for
 * GDI to stretch.
 */
#include "editor/outside/kvtart/colour_view.h"

#include <algorithm>

namespace ts::kvtart {

HINSTANCE& ModuleInstance()
{
    static HINSTANCE instance = 0;
    return instance;
}

void PaintPixels(HDC dc, const RECT& to, int width, int height, const std::vector<BYTE>& bgr)
{
    if (width <= 0 || height <= 0) return;
    // Rows padded to four bytes.
    const int stride = (3 * width + 3) & ~3;
    // Five pixels take 15 bytes and get a 16-byte row, whose spare byte stays zero.
    std::vector<BYTE> rows(std::size_t(stride) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(bgr.begin() + std::ptrdiff_t(y) * 3 * width, 3 * width, rows.begin() + std::ptrdiff_t(y) * stride);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, width, height, rows.data(), &info,
        DIB_RGB_COLORS, SRCCOPY);
}

} // namespace ts::kvtart
