// Packed DIBs built in tests: header, colour table and rows in one buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi_test {

struct Dib {
    std::vector<std::uint8_t> bytes;  // header, table, bits
    std::size_t bitsOffset = 0;
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const std::uint8_t* bits() const { return bytes.data() + bitsOffset; }
    int stride = 0;
};

// `pixel(x, y)` gives the value of image pixel (x, y), y counted from the
// top: an index for indexed depths, 0x00RRGGBB for 24 and 32 bits.
template <typename F>
Dib MakeDib(int w, int h, int bpp, const std::vector<RGBQUAD>& table, F pixel, bool bottomUp = true)
{
    Dib d;
    d.stride = ((w * bpp + 31) / 32) * 4;
    BITMAPINFOHEADER hdr{};
    hdr.biSize = sizeof hdr;
    hdr.biWidth = w;
    hdr.biHeight = bottomUp ? h : -h;
    hdr.biPlanes = 1;
    hdr.biBitCount = static_cast<WORD>(bpp);
    hdr.biCompression = BI_RGB;
    hdr.biSizeImage = static_cast<DWORD>(d.stride * h);
    hdr.biClrUsed = static_cast<DWORD>(table.size());
    d.bytes.resize(sizeof hdr + table.size() * 4 + static_cast<std::size_t>(d.stride * h));
    std::memcpy(d.bytes.data(), &hdr, sizeof hdr);
    if (!table.empty()) std::memcpy(d.bytes.data() + sizeof hdr, table.data(), table.size() * 4);
    d.bitsOffset = sizeof hdr + table.size() * 4;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = d.bytes.data() + d.bitsOffset + static_cast<std::size_t>((bottomUp ? h - 1 - y : y) * d.stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = pixel(x, y);
            switch (bpp) {
            case 1:
                if (v & 1) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
                break;
            case 4: row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? (v & 15) : ((v & 15) << 4)); break;
            case 8: row[x] = static_cast<std::uint8_t>(v); break;
            default: {
                std::uint8_t* p = row + x * (bpp / 8);
                p[0] = static_cast<std::uint8_t>(v);
                p[1] = static_cast<std::uint8_t>(v >> 8);
                p[2] = static_cast<std::uint8_t>(v >> 16);
                if (bpp == 32) p[3] = 0xAB;  // the unused byte must be ignored
            }
            }
        }
    }
    return d;
}

inline RGBQUAD Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return RGBQUAD{b, g, r, 0}; }
inline COLORREF RgbOf(std::uint32_t rrggbb)
{
    return RGB(static_cast<BYTE>(rrggbb >> 16), static_cast<BYTE>(rrggbb >> 8), static_cast<BYTE>(rrggbb));
}

} // namespace gdi_test
