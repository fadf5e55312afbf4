/*
 * Provides pixel memory for framebuffers, creates surfaces on it and reads or writes single pixels
 * at 1, 4, 8 and 24 bits. MakeSurface gets its memory through the surface's vector, whose
 * allocator calls AllocateZeroedBytes and FreeZeroedBytes, while LendSurface draws on memory the
 * caller keeps. The raw pixel functions use row(), which hides that difference, and do no bounds
 * checks. ReadPixel adds the check and turns the raw value into a colour.
 */
#include "platform/gdi/surface.h"

#include <cstdlib>

#include "platform/gdi/dib_layout.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/memory.h"

namespace ts::gdi {

namespace {
constexpr int kMaxSide = 32767;
// 256 MiB. A 24-bit surface of 32767 x 32767 passes the side limit but needs about 3 GB, so this
// second limit is needed.
constexpr std::uint64_t kMaxBytes = 256ull << 20;
// From this size on, bits get pages of their own.
constexpr std::size_t kOwnPages = std::size_t(2) << 20;
} // namespace

void* AllocateZeroedBytes(std::size_t bytes)
{
    // Zero bytes are requested as one, so a null result means failure and not an empty request.
    if (bytes < kOwnPages || !kernel::OwnPagesForPictures()) return std::calloc(bytes ? bytes : 1, 1);
    return kernel::MapZeroedPages(bytes);
}

// Must choose the same branch as the allocation did: bytes has to be the size asked for then, and
// OwnPagesForPictures() has to give the same answer.
void FreeZeroedBytes(void* p, std::size_t bytes) noexcept
{
    if (!p) return;
    if (bytes < kOwnPages || !kernel::OwnPagesForPictures())
        std::free(p);
    else
        kernel::UnmapPages(p, bytes);
}

int StrideFor(int width, int bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0) return 0;
    return static_cast<int>(dib::RowBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(bitsPerPixel)));
}

std::unique_ptr<Surface> MakeSurface(int width, int height, int bitsPerPixel, std::shared_ptr<Palette> palette)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return nullptr;
    const int stride = StrideFor(width, bitsPerPixel);
    // Multiplied in 64 bits, because stride times height can exceed an int before the limit is
    // tested.
    const std::uint64_t bytes = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    if (bytes > kMaxBytes) return nullptr;
    auto s = std::make_unique<Surface>();
    s->width = width;
    s->height = height;
    s->bitsPerPixel = bitsPerPixel;
    s->stride = stride;
    s->bits.resize(bytes); // zero from the allocator
    if (bitsPerPixel == 1 && !palette)
        palette = std::make_shared<Palette>(Palette{Rgb{0, 0, 0}, Rgb{255, 255, 255}});
    // The palette is shared with the caller, not copied. Without one, 4 and 8 bits get 16 or 256
    // black entries; at 24 bits a given palette is ignored.
    if (bitsPerPixel <= 8) s->palette = palette ? palette : std::make_shared<Palette>(1u << bitsPerPixel);
    return s;
}

std::unique_ptr<Surface> LendSurface(std::uint8_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    const int stride = StrideFor(width, 24);
    if (static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height) > kMaxBytes) return nullptr;
    auto s = std::make_unique<Surface>();
    s->width = width;
    s->height = height;
    s->bitsPerPixel = 24;
    s->stride = stride;
    // The surface does not own or clear these pixels; bits stays empty.
    s->lent = pixels;
    return s;
}

std::uint32_t GetPixelValue(const Surface& s, int x, int y)
{
    const std::uint8_t* r = s.row(y);
    switch (s.bitsPerPixel) {
    case 24: {
        const std::uint8_t* p = r + x * 3;
        // Swaps the byte order: B, G, R of 1, 2, 3 in memory give 0x010203, with red in the low
        // byte.
        return p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
    }
    case 8: return r[x];
    case 4: return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
    // For x = 10 this is byte 1, shifted right by 5.
    default: return (r[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

void SetPixelValue(Surface& s, int x, int y, std::uint32_t v)
{
    std::uint8_t* r = s.row(y);
    switch (s.bitsPerPixel) {
    case 24: {
        std::uint8_t* p = r + x * 3;
        p[0] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v);
        break;
    }
    case 8: r[x] = static_cast<std::uint8_t>(v); break;
    case 4: {
        std::uint8_t& b = r[x >> 1];
        // Two pixels share the byte, so the neighbour's nibble is kept.
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (v & 0x0F))
                    : static_cast<std::uint8_t>((b & 0x0F) | ((v & 0x0F) << 4));
        break;
    }
    default: {
        std::uint8_t& b = r[x >> 3];
        const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (x & 7));
        b = (v & 1) ? (b | m) : (b & ~m);
        break;
    }
    }
}

COLORREF ColorOfValue(const Surface& s, std::uint32_t v)
{
    if (!s.indexed()) return v & 0xFFFFFF;
    // An index beyond the palette shows as black.
    if (!s.palette || v >= s.palette->size()) return 0;
    const Rgb& c = (*s.palette)[v];
    return RGB(c.r, c.g, c.b);
}

COLORREF ReadPixel(const Surface& s, int x, int y)
{
    // Colours here use only the low 24 bits, so -1 cannot be mistaken for one.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return static_cast<COLORREF>(-1);
    return ColorOfValue(s, GetPixelValue(s, x, y));
}

} // namespace ts::gdi
