// Normalising a freshly read image into a working format: 1-, 4- and 8-bit
// indexed data (plain or run-length encoded) become 8-bit grey or 24-bit RGB
// through their colour table, 16-bit data 24-bit RGB.
#include <cstring>

#include "common/imaging/rgb16.h"
#include "editor/core/TDib.h"
#include "editor/core/dib_layout.h"
#include "editor/core/progress_text.h"
#include "editor/core/source_table.h"
#include "platform/kernel/memory.h"

using namespace ts::dib;

namespace {

// Expands one image of indexed rows; Index(row, x) yields the index of a
// pixel. The destination takes the entry's blue (8 bits) or blue, green, red.
template <typename IndexOf>
void ExpandRows(TDib& src, const BITMAPINFOHEADER& dst, BYTE* dstBits, const BYTE* srcBits, const Table256& table,
                IndexOf indexOf)
{
    const DWORD width = DWORD(dst.biWidth), height = DWORD(dst.biHeight);
    const std::uint64_t dstStep = RowBytes(width, dst.biBitCount);
    const auto levels = BlueLevels(table);
    src.InitCursor(const_cast<char*>(kTextConvert), height, 0);
    for (DWORD row = 0; row < height; ++row, srcBits += src.LineBytes, dstBits += dstStep) {
        BYTE* d = dstBits;
        if (dst.biBitCount == 8) {
            for (DWORD x = 0; x < width; ++x) *d++ = levels[indexOf(srcBits, x)];
        } else {
            for (DWORD x = 0; x < width; ++x, d += 3) {
                const RGBQUAD& e = table[indexOf(srcBits, x)];
                d[0] = e.rgbBlue, d[1] = e.rgbGreen, d[2] = e.rgbRed;
            }
        }
        src.MySetCursor();
    }
    src.ResetCursor();
}

// 16-bit rows (5-5-5, or 5-6-5 when marked "R565") into 24-bit rows.
void ExpandRows16(TDib& src, const BITMAPINFOHEADER& dst, BYTE* dstBits, const BYTE* srcBits)
{
    const DWORD width = DWORD(dst.biWidth), height = DWORD(dst.biHeight);
    const std::uint64_t dstStep = RowBytes(width, dst.biBitCount);
    const bool r565 = src.Header.biCompression == kCompressionR565;
    src.InitCursor(const_cast<char*>(kTextConvert), height, 0);
    for (DWORD row = 0; row < height; ++row, srcBits += src.LineBytes, dstBits += dstStep) {
        UnpackRow16(srcBits, dstBits, width, r565);
        src.MySetCursor();
    }
    src.ResetCursor();
}

} // namespace

int TDib::ConvRGB(BITMAPINFOHEADER* dstHeader, BYTE* dstBits)
{
    if (!hDib || !dstHeader || !dstBits) return 0;
    BYTE* block = static_cast<BYTE*>(GlobalLock(hDib));
    if (!block) return 0;
    DWORD blockSize = GlobalSize(hDib);
    // The walk reads height x LineBytes: never from a block too small for it.
    if (BlockBytesOf(Header) > blockSize || dstHeader->biWidth != Header.biWidth ||
        dstHeader->biHeight != Header.biHeight) {
        GlobalUnlock(hDib);
        return 0;
    }
    Table256 table = ExpandTable(block, blockSize, Header);
    const BYTE* srcBits = block + kInfoHeaderSize + 4ull * Header.biClrUsed;
    WORD dstDepth = dstHeader->biBitCount;
    if (dstDepth == 8 || dstDepth == 24) {
        switch (Header.biBitCount) {
        case 1:
            ExpandRows(*this, *dstHeader, dstBits, srcBits, table,
                       [](const BYTE* r, DWORD x) { return (r[x >> 3] >> (7 - (x & 7))) & 1; });
            break;
        case 4:
            ExpandRows(*this, *dstHeader, dstBits, srcBits, table,
                       [](const BYTE* r, DWORD x) { return (x & 1) ? r[x >> 1] & 15 : r[x >> 1] >> 4; });
            break;
        case 8:
            // 8 to 8 maps a grey table that is not the identity ramp to levels.
            ExpandRows(*this, *dstHeader, dstBits, srcBits, table, [](const BYTE* r, DWORD x) { return r[x]; });
            break;
        case 16:
            if (dstDepth == 24) ExpandRows16(*this, *dstHeader, dstBits, srcBits);
            break;
        default:
            break;  // other depths write nothing: the picture stays black
        }
    }
    GlobalUnlock(hDib);
    return 1;
}

int TDib::ConvertDIB(unsigned short bits)
{
    TDib fresh;
    if (!fresh.Allocate(bits, DWORD(Header.biWidth), DWORD(Header.biHeight))) return 0;
    BYTE* block = static_cast<BYTE*>(GlobalLock(fresh.hDib));
    if (!block) {
        fresh.Clear();
        return 0;
    }
    auto* dstHeader = reinterpret_cast<BITMAPINFOHEADER*>(block);
    // The resolution of the file survives the conversion.
    dstHeader->biXPelsPerMeter = Header.biXPelsPerMeter;
    dstHeader->biYPelsPerMeter = Header.biYPelsPerMeter;
    BYTE* dstBits = block + kInfoHeaderSize + 4ull * fresh.Header.biClrUsed;
    switch (Header.biCompression) {
    case kCompressionNone:
    case kCompressionR565: ConvRGB(dstHeader, dstBits); break;
    case kCompressionRle8: ConvRLE8(dstHeader, dstBits); break;
    case kCompressionRle4: ConvRLE4(dstHeader, dstBits); break;
    default: break;
    }
    GlobalUnlock(fresh.hDib);
    if (!SetHandle(fresh.hDib)) {
        fresh.Clear();
        return 0;
    }
    return bits / 8;
}

int TDib::AdjustToFullcolor()
{
    switch (int kind = CheckBits()) {
    case 1:
    case 3:
    case 4: return kind;
    case 8: return ConvertDIB(8);
    default: return ConvertDIB(24);
    }
}
