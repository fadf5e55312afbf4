// Small drawing surfaces for the graphics engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface_dc.h"

namespace gdi_test {

using ts::gdi::Surface;

// A surface with a DC on it; cleared to `fill` (a pixel value).
struct Canvas {
    std::unique_ptr<Surface> surface;
    HDC dc = 0;

    Canvas(int w, int h, int bpp = 24, std::uint8_t fillByte = 0,
           std::shared_ptr<ts::gdi::Palette> palette = nullptr)
    {
        // Monochrome surfaces are black and white; other indexed ones get a
        // palette of distinct colours.
        if (bpp > 1 && bpp <= 8 && !palette) {
            palette = std::make_shared<ts::gdi::Palette>(std::size_t{1} << bpp);
            for (std::size_t i = 0; i < palette->size(); ++i) {
                const auto v = static_cast<std::uint8_t>(i * 255 / (palette->size() - 1));
                (*palette)[i] = ts::gdi::Rgb{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2)};
            }
        }
        surface = ts::gdi::MakeSurface(w, h, bpp, palette);
        std::fill(surface->bits.begin(), surface->bits.end(), fillByte);
        dc = ts::gdi::CreateSurfaceDC(surface.get(), 0, 0, 0);
    }
    ~Canvas() { ts::gdi::ReleaseSurfaceDC(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF at(int x, int y) const { return ts::gdi::ReadPixel(*surface, x, y); }
    std::uint32_t value(int x, int y) const { return ts::gdi::GetPixelValue(*surface, x, y); }
    std::vector<std::uint8_t> snapshot() const { return {surface->bits.begin(), surface->bits.end()}; }

    // Pseudo-random pixels so that inversions and raster operations show.
    void noise(std::uint32_t seed = 12345)
    {
        for (auto& b : surface->bits) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(seed >> 16);
        }
    }

    // Pixels whose value differs from `background`, as a picture of '#' and
    // '.' rows (handy in failure messages).
    std::string mask(std::uint32_t background) const
    {
        std::string out;
        for (int y = 0; y < surface->height; ++y) {
            for (int x = 0; x < surface->width; ++x) out += value(x, y) != background ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
        bool empty() const { return right < left; }
    };
    Box inkBox(std::uint32_t background) const
    {
        Box b;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x)
                if (value(x, y) != background) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    int count(std::uint32_t v) const
    {
        int n = 0;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x) n += value(x, y) == v;
        return n;
    }
};

// A picture from rows of '#' and '.', for expected masks.
inline std::string Picture(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

} // namespace gdi_test
