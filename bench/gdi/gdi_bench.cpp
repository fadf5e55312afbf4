// Painting is block copies and stretches: these run at memory speed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/surface_dc.h"

namespace {

// A full-screen 24-bit bottom-up DIB drawn 1:1 on the 1024 x 768 screen.
void BM_SetDIBitsToDeviceFullScreen24(benchmark::State& state)
{
    ts::gdi::InitScreen(1024, 768, 24);
    const int w = 1024, h = 768, stride = w * 3;
    std::vector<std::uint8_t> dib(sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(stride) * h);
    auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    *hdr = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    for (std::size_t i = sizeof(BITMAPINFOHEADER); i < dib.size(); ++i) dib[i] = static_cast<std::uint8_t>(i * 7);
    const HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const void* bits = dib.data() + sizeof(BITMAPINFOHEADER);
    for (auto _ : state) {
        SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits, info, DIB_RGB_COLORS);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stride) * h);
    DeleteDC(dc);
}
BENCHMARK(BM_SetDIBitsToDeviceFullScreen24)->Unit(benchmark::kMicrosecond);

// A 256 x 256 block of a screen-compatible bitmap zoomed 4x to the screen
// (colour-on-colour), as the document window paints at zoom 4.
void BM_StretchBlt4x256(benchmark::State& state)
{
    ts::gdi::InitScreen(1024, 768, static_cast<int>(state.range(0)));
    const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HDC mem = CreateCompatibleDC(screen);
    const HBITMAP bmp = CreateCompatibleBitmap(screen, 256, 256);
    SelectObject(mem, bmp);
    ts::gdi::Surface* s = ts::gdi::SurfaceOfBitmap(bmp);
    for (std::size_t i = 0; i < s->bits.size(); ++i) s->bits[i] = static_cast<std::uint8_t>(i * 13);
    SetStretchBltMode(screen, COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(screen, 0, 0, 1024, 1024, mem, 0, 0, 256, 256, SRCCOPY);
        benchmark::ClobberMemory();
    }
    DeleteDC(mem);
    DeleteObject(bmp);
    DeleteDC(screen);
}
BENCHMARK(BM_StretchBlt4x256)->Arg(24)->Arg(8)->Unit(benchmark::kMicrosecond);

// The rubber band: an inverted rectangle outline on the full screen.
void BM_NotXorRectangle(benchmark::State& state)
{
    ts::gdi::InitScreen(1024, 768, 24);
    const HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (auto _ : state) {
        Rectangle(dc, 10, 10, 1000, 750);
        benchmark::ClobberMemory();
    }
    DeleteDC(dc);
}
BENCHMARK(BM_NotXorRectangle)->Unit(benchmark::kMicrosecond);

} // namespace
