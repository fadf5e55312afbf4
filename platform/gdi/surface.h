// A framebuffer: the virtual screen, a memory bitmap or a printer page.
//
// Rows are top-down, `stride` bytes apart (a multiple of 4). Pixels:
// - 24 bits: B, G, R bytes;
// - 8 bits: one index per byte;
// - 4 bits: two indices per byte, the left pixel in the high nibble;
// - 1 bit: eight pixels per byte, the left pixel in the high bit (0 = black,
//   1 = white).
// Indexed surfaces carry a palette; the screen and the bitmaps compatible
// with an indexed screen share the system palette, so their pixels are
// system palette indices.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/kernel/types.h"

namespace ts::gdi {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::vector<Rgb>;

// Storage for framebuffer bits that starts out zero without being written:
// large surfaces get fresh pages of their own (which read as zero until
// touched), small ones zeroed heap memory; elements are not initialised
// again, so a surface that is drawn over at once is written only once.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept
    {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t n) noexcept;
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    bool operator==(const ZeroedAllocator&) const = default;
};

void* AllocateZeroedBytes(std::size_t bytes);
void FreeZeroedBytes(void* p, std::size_t bytes) noexcept;

template <typename T>
T* ZeroedAllocator<T>::allocate(std::size_t n)
{
    void* p = AllocateZeroedBytes(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
}

template <typename T>
void ZeroedAllocator<T>::deallocate(T* p, std::size_t n) noexcept
{
    FreeZeroedBytes(p, n * sizeof(T));
}

using SurfaceBits = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;  // 1, 4, 8 or 24
    int stride = 0;
    SurfaceBits bits;
    // Pixels the surface draws on in place of `bits` (empty then): memory
    // of the bitmap's maker, which outlives it (CreateBitmapOnPixels).
    std::uint8_t* lent = nullptr;
    std::shared_ptr<Palette> palette;  // indexed surfaces only

    std::uint8_t* data() { return lent ? lent : bits.data(); }
    const std::uint8_t* data() const { return lent ? lent : bits.data(); }
    std::uint8_t* row(int y) { return data() + static_cast<std::size_t>(y) * stride; }
    const std::uint8_t* row(int y) const { return data() + static_cast<std::size_t>(y) * stride; }
    bool indexed() const { return bitsPerPixel <= 8; }
};

// Bytes per row of `width` pixels at `bitsPerPixel`, padded to 4 bytes.
int StrideFor(int width, int bitsPerPixel);
// A cleared surface (all bits 0), or null when the size is not positive or
// passes the layer's limit (32767 x 32767, 256 MiB of bits).
std::unique_ptr<Surface> MakeSurface(int width, int height, int bitsPerPixel, std::shared_ptr<Palette> palette);
// A 24-bit surface over `pixels` (top row first, StrideFor(width, 24) bytes
// apart), or null as MakeSurface.
std::unique_ptr<Surface> LendSurface(std::uint8_t* pixels, int width, int height);

// Raw pixel value: for 24 bits laid out as a COLORREF (red in the low
// byte), an index otherwise. The caller keeps x, y inside.
std::uint32_t GetPixelValue(const Surface& s, int x, int y);
void SetPixelValue(Surface& s, int x, int y, std::uint32_t value);
// The colour a pixel value shows.
COLORREF ColorOfValue(const Surface& s, std::uint32_t value);

} // namespace ts::gdi
