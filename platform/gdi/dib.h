// Reading device-independent bitmaps: header, colour table, row layout and
// run-length decoding, checked before every read and write.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/blit.h"

namespace ts::gdi {

// Program data (headers, colour tables) may sit at any address, e.g. a file
// read into memory with the header after a 14-byte file header: its fields
// are copied out and in, never bound to typed references.
template <typename T>
T LoadField(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
void StoreField(void* p, const T& v)
{
    std::memcpy(p, &v, sizeof v);
}

struct DibLayout {
    int width = 0, height = 0;  // height > 0
    bool bottomUp = true;
    int bpp = 0;
    DWORD compression = BI_RGB;
    int stride = 0;
    std::uint32_t tableBytes = 0;  // colour table size after the header
    std::uint32_t headerBytes = 0;
    std::uint64_t imageBytes = 0;  // stride * height for BI_RGB
    std::uint32_t sizeImage = 0;   // biSizeImage: the length of RLE data
    std::vector<Rgb> colours;
};

// False for headers the engine does not take. DIB_PAL_COLORS tables are
// resolved through `dc`'s selected palette.
bool ParseDib(const BITMAPINFO* info, UINT usage, DcObj* dc, DibLayout& out);

// Decodes BI_RLE8 / BI_RLE4 data of `size` bytes into bottom-up 8-bit rows
// of the layout's size (pixels not written stay 0; pixels past the end of a
// row are dropped). False when the data runs out before the end-of-bitmap
// code or a pixel or delta lands above the last row.
bool DecodeRle(const DibLayout& dib, const std::uint8_t* data, std::uint64_t size, std::vector<std::uint8_t>& out);

// A source view of scan lines first .. first + lines - 1 held in `bits`
// (top row of the view first). RLE data always holds the whole picture
// (first 0, all lines) and is decoded into `scratch`.
bool DibSource(const DibLayout& dib, const void* bits, int first, int lines, std::vector<std::uint8_t>& scratch,
               PixelSource& out);

// Bitmaps.
HBITMAP NewBitmap(int width, int height, int bpp);
// Depth of bitmaps compatible with a DC (0: the screen).
int CompatibleDepth(HDC hdc);

} // namespace ts::gdi
