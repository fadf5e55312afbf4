// Feeds arbitrary bytes to the graphics engine as a packed DIB (header,
// colour table, rows; a leading 14-byte file header is skipped) placed at an
// odd address, and draws it with SetDIBitsToDevice, StretchDIBits,
// CreateDIBitmap and SetDIBits into small surfaces of 24, 8 and 4 bits.
// The calls take no length, so the harness gives them as many bytes as the
// header asks for (zeros past the input) and skips pictures too large to
// draw quickly. Every object made must be freed again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/dib_layout.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace {

constexpr std::uint64_t kMaxPixels = 1u << 16;
constexpr std::uint64_t kMaxBytes = 1u << 20;

struct Area {
    std::unique_ptr<ts::gdi::Surface> surface;
    HDC dc = 0;
    explicit Area(int bpp)
    {
        std::shared_ptr<ts::gdi::Palette> pal;
        if (bpp <= 8) {
            pal = std::make_shared<ts::gdi::Palette>(std::size_t{1} << bpp);
            for (std::size_t i = 0; i < pal->size(); ++i) {
                const auto v = static_cast<std::uint8_t>(i * 255 / (pal->size() - 1));
                (*pal)[i] = ts::gdi::Rgb{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 3)};
            }
        }
        surface = ts::gdi::MakeSurface(13, 11, bpp, pal);
        dc = ts::gdi::CreateSurfaceDC(surface.get(), 0, 0, 0);
    }
    ~Area() { ts::gdi::ReleaseSurfaceDC(dc); }
};

// Call parameters: a few fixed sets and one taken from the input's bytes.
struct Params {
    int x, y, w, h, xSrc, ySrc, sw, sh;
    UINT start, lines;
};

Params FromBytes(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t s = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) s = (s ^ p[i]) * 16777619u;
    auto next = [&s](int lo, int hi) {
        s = s * 1103515245u + 12345u;
        return lo + static_cast<int>((s >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    return Params{next(-20, 20), next(-20, 20), next(-5, 40), next(-5, 40), next(-40, 40), next(-40, 40),
                  next(-40, 40), next(-40, 40), static_cast<UINT>(next(0, 40)), static_cast<UINT>(next(0, 40))};
}

void Draw(HDC dc, const BITMAPINFO* info, const BITMAPINFOHEADER* header, const void* bits, int width, int height,
          const Params& p, UINT usage)
{
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, static_cast<UINT>(height), bits, info, usage);
    SetDIBitsToDevice(dc, p.x, p.y, p.w, p.h, p.xSrc, p.ySrc, p.start, p.lines, bits, info, usage);
    StretchDIBits(dc, 0, 0, 13, 11, 0, 0, width, height, bits, info, usage, SRCCOPY);
    StretchDIBits(dc, p.x, p.y, p.w, p.h, p.xSrc, p.ySrc, p.sw, p.sh, bits, info, usage, SRCINVERT);
    if (const HBITMAP b = CreateDIBitmap(dc, header, CBM_INIT, bits, info, usage)) DeleteObject(b);
    if (const HBITMAP b = CreateBitmap(9, 7, 1, 4, nullptr)) {
        SetDIBits(dc, b, p.start, p.lines, bits, info, usage);
        DeleteObject(b);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        data += 14;
        size -= 14;
    }
    if (size < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    const std::int64_t width = h.biWidth, height = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    if (width <= 0 || height == 0 || static_cast<std::uint64_t>(width * height) > kMaxPixels) return 0;
    // Header (up to 1 KB), table (up to 1 KB), then rows or RLE data.
    const std::uint64_t rows = ts::dib::RowBytes(static_cast<std::uint64_t>(width), h.biBitCount & 63) * height;
    const std::uint64_t need = 2048 + std::max<std::uint64_t>(rows, h.biSizeImage);
    if (need > kMaxBytes) return 0;
    // One byte in: the header sits at an odd address.
    std::vector<std::uint8_t> buffer(1 + std::max<std::uint64_t>(need, size), 0);
    std::memcpy(buffer.data() + 1, data, size);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(buffer.data() + 1);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(buffer.data() + 1);
    const std::uint32_t headerSize = std::min<std::uint32_t>(h.biSize, 1024);
    const std::uint32_t entries = h.biBitCount <= 8 ? (h.biClrUsed ? std::min<std::uint32_t>(h.biClrUsed, 256) : 1u << (h.biBitCount & 7))
                                                    : std::min<std::uint32_t>(h.biClrUsed, 256);
    const std::size_t before = ts::gdi::GdiObjectCount();
    const Params fixed{-3, 2, 8, 20, 1, -2, 5, 3, 1, 3};
    const Params mixed = FromBytes(data, std::min<std::size_t>(size, 256));
    for (const int bpp : {24, 8, 4}) {
        Area area(bpp);
        if (!area.dc) std::abort();
        for (const UINT usage : {DIB_RGB_COLORS, DIB_PAL_COLORS}) {
            const std::uint8_t* bits = buffer.data() + 1 + headerSize + entries * (usage == DIB_PAL_COLORS ? 2 : 4);
            for (const Params& p : {fixed, mixed})
                Draw(area.dc, info, header, bits, static_cast<int>(width), static_cast<int>(height), p, usage);
        }
    }
    if (ts::gdi::GdiObjectCount() != before) std::abort();
    return 0;
}
