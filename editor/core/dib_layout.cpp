#include "editor/core/dib_layout.h"

namespace ts::dib {

DWORD TableEntries(const BITMAPINFOHEADER& h) { return h.biClrUsed ? h.biClrUsed : DefaultColours(h.biBitCount); }

std::uint64_t PixelAreaBytes(const BITMAPINFOHEADER& h)
{
    if (h.biCompression == kCompressionRle8 || h.biCompression == kCompressionRle4) return h.biSizeImage;
    std::int64_t height = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
    return std::uint64_t(height) * RowBytes(std::uint64_t(h.biWidth < 0 ? 0 : h.biWidth), h.biBitCount);
}

namespace {
bool CompressionFits(const BITMAPINFOHEADER& h)
{
    switch (h.biCompression) {
    case kCompressionNone: return true;
    case kCompressionRle8: return h.biBitCount == 8;
    case kCompressionRle4: return h.biBitCount == 4;
    // 16-bit 5-6-5 data, expanded to 24 bits by AdjustToFullcolor.
    case kCompressionR565: return h.biBitCount == 16;
    // Bitfield masks would sit between the header and the pixels, where no
    // member looks for them; the reader turns such files into plain data.
    default: return false;
    }
}
} // namespace

bool HeaderIsSane(const BITMAPINFOHEADER& h)
{
    if (h.biSize != kInfoHeaderSize) return false;
    if (h.biWidth < 1 || h.biWidth > kMaxDimension || h.biHeight < 1 || h.biHeight > kMaxDimension) return false;
    if (h.biBitCount < 1 || h.biBitCount > 32) return false;
    if (h.biClrUsed > 256) return false;
    if (!CompressionFits(h)) return false;
    return BlockBytesOf(h) <= 0xFFFFFFFFull;
}

std::uint64_t BlockBytesOf(const BITMAPINFOHEADER& h)
{
    return kInfoHeaderSize + 4ull * TableEntries(h) + PixelAreaBytes(h);
}

} // namespace ts::dib
