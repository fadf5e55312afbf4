// KVTUTL's speed targets: region growing over a whole 12-megapixel picture
// against one memory copy of it, and the blend of a soft tip's stamp per
// pixel of the tip.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The best of `runs` timings of f.
template <typename F>
double Best(int runs, F&& f)
{
    // Larger than any real timing, so the first run replaces it; the minimum then drops runs
    // slowed by other work.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, Seconds(t0, Clock::now()));
    }
    return best;
}

// Builds a packed DIB in a global block: a 40-byte header, 1024 bytes of palette at 8 bits, then
// the rows. GHND zeroes the block, so every pixel starts equal, which gives Grow its one-colour
// picture. The caller frees the handle.
HGLOBAL Picture(int w, int h, int bits)
{
    const DWORD line = DWORD(ts::dib::RowBytes(DWORD(w), DWORD(bits)));
    const DWORD table = bits == 8 ? 1024 : 0;
    HGLOBAL hdib = GlobalAlloc(GHND, 40 + table + line * DWORD(h));
    auto* p = static_cast<BYTE*>(GlobalLock(hdib));
    BITMAPINFOHEADER hd{40, w, h, 1, WORD(bits), 0, line * DWORD(h), 0, 0, bits == 8 ? 256u : 0u, 0};
    std::memcpy(p, &hd, sizeof hd);
    GlobalUnlock(hdib);
    return hdib;
}

bool Grow(int runs)
{
    const int w = 4000, h = 3000;
    HGLOBAL pic = Picture(w, h, 24);
    const std::size_t bytes = GlobalSize(pic);
    // Filling the vector touches its pages here, so the timed copy does not pay for that.
    std::vector<BYTE> copy(bytes);
    const BYTE* src = static_cast<const BYTE*>(GlobalLock(pic));
    const double copyTime = Best(runs, [&] { std::memcpy(copy.data(), src, bytes); });
    GlobalUnlock(pic);
    const double growTime = Best(runs, [&] {
        HRGN r = 0;
        // The seed is the picture's centre. Each run deletes its region inside the timing, so none
        // pile up.
        KvtGrowRegion(0, pic, 0, POINT{2000, 1500}, 0, RECT{}, &r);
        DeleteObject(r);
    });
    GlobalFree(pic);
    const double ratio = growTime / copyTime;
    std::printf("grow region, 12 MP one colour: %.1f ms, copy %.1f ms, ratio %.2f (target 10)\n", growTime * 1e3,
        copyTime * 1e3, ratio);
    return ratio <= 10;
}

// The stamp loop of the painting tools over a 64 x 64 soft tip: row
// addresses, read, blend, write when changed.
bool Stamp(int runs)
{
    const int w = 512, h = 512;
    HGLOBAL pic = Picture(w, h, 24);
    ts::kvtutl::TipSettings s;
    s.size = 64, s.softness = 60;
    const ts::kvtutl::TipShape tip = ts::kvtutl::ShapeOf(s);
    const int tw = tip.right - tip.left, th = tip.bottom - tip.top;
    auto* dib = static_cast<BITMAPINFOHEADER*>(GlobalLock(pic));
    // Counts on across runs, so position and colour keep changing and repeated stamps still find
    // pixels to write.
    int stamps = 0;
    const int perRun = 200;
    const double t = Best(runs, [&] {
        for (int n = 0; n < perRun; ++n, ++stamps) {
            // Centres stay within 100 to 399 on both axes, at least 100 pixels from the edges of
            // the 512-pixel picture; stamp 50 lands at 150, 150.
            const int px = 100 + stamps % 300, py = 100 + (stamps * 7) % 300;
            const DWORD colour = RGB(BYTE(stamps), 40, 200);
            for (int ty = tip.top; ty < tip.bottom; ++ty) {
                BYTE* row = KvtRowPointer(dib, py + ty);
                if (!row) continue;
                // Coverage holds tw bytes per row from the tip's top, while ty counts from the
                // centre, so tip.top is subtracted.
                const BYTE* cov = tip.coverage.data() + std::size_t(ty - tip.top) * std::size_t(tw);
                for (int tx = tip.left; tx < tip.right; ++tx) {
                    const POINT p{std::int16_t(px + tx), std::int16_t(py + ty)};
                    WORD error = 0;
                    const DWORD cur = KvtGetPixel(dib, p, row, 0, &error);
                    const DWORD v = KvtBlendPixel(cur, colour, 200, cov[tx - tip.left], 3);
                    if (!error && v != cur) KvtPutPixel(dib, p, row, 0, v);
                }
            }
        }
    });
    GlobalUnlock(pic);
    GlobalFree(pic);
    // Divides by the tip's whole box, zero coverage included: at 64 x 64, 200 stamps make 819,200
    // pixels, so 20 ns allows about 16.4 ms a run.
    const double ns = t / perRun / (tw * th) * 1e9;
    std::printf("soft 64-pixel tip stamp: %.2f ns per tip pixel (target 20)\n", ns);
    return ns <= 20;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0, raised to 1 so that Best times at least one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Both run before the results are combined, so a missed first target still leaves the second
    // one measured.
    const bool grow = Grow(runs);
    const bool stamp = Stamp(runs);
    return grow && stamp ? 0 : 1;
}
