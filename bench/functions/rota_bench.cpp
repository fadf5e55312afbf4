// The rotation library's job by 30 degrees on a 4000 x 3000 picture, with
// the all-selected mask the editor hands it, against one memcpy of the
// picture's bytes; then with an ellipse selected, whose mask is sampled as
// well. Each time is the best of `runs`; `widest` (plain, avx2 or
// avx512, the widest by default) limits the walk's routine.
//
//   rota_bench [runs [widest]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/functions/bilinear_walk.h"
#include "editor/plugins/functions/geometry_jobs.h"
#include "platform/harness/harness.h"
#include "tests/editor/plugins/packed_picture.h"

namespace {

using tsbench::Millis;

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 4000, kHeight = 3000;

// A packed bottom-up DIB of w x h at `bits`, its pixels from `fill`.
HGLOBAL MakeDib(int w, int h, int bits, BYTE (*fill)(int x, int y, int c))
{
    return plugintest::MakePacked(w, h, bits, fill);
}

// The best time of `runs` rotations of `image` with `mask` by the rotation
// tool's line at 30 degrees below the horizontal, and in `begin` the part
// of it starting took; -1 when a rotation failed.
double BestRotation(HGLOBAL image, HGLOBAL mask, int runs, double& begin)
{
    double rotate = 1e30;
    for (int r = 0; r < runs; ++r) {
        ts::plugin::Block block;
        block.value = ts::plugin::kRotateFree;
        block.image = image;
        block.mask = mask;
        block.rect = {0, 0, kWidth, kHeight};
        block.quad[1] = {1000, 577};
        ts::plugin::RotateJob job(block.value);
        const auto start = Clock::now();
        if (!job.Settings(0, block) || !job.Begin(block)) {
            std::fprintf(stderr, "the rotation did not start\n");
            return -1;
        }
        const double begun = Millis(start);
        std::int16_t s = 0;
        while (s != ts::plugin::kDone && s != ts::plugin::kFailed) s = job.Step();
        const HGLOBAL out = job.Finish(block);
        const double total = Millis(start);
        if (total < rotate) begin = begun;
        rotate = std::min(rotate, total);
        if (s != ts::plugin::kDone || !out) {
            std::fprintf(stderr, "the rotation failed (%d)\n", s);
            return -1;
        }
        GlobalFree(out);
        if (block.mask != mask) GlobalFree(block.mask);
    }
    return rotate;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ts::harness::Session session;
    if (!session.ok()) return 1;
    if (argc > 2) {
        const std::string widest = argv[2];
        ts::plugin::LimitWalkWidth(widest == "plain" ? ts::plugin::WalkWidth::Plain
                : widest == "avx2"                   ? ts::plugin::WalkWidth::Avx2
                                                     : ts::plugin::WalkWidth::Avx512);
    }
    const HGLOBAL image = MakeDib(kWidth, kHeight, 24, [](int x, int y, int c) { return BYTE(x * (c + 3) + y * 7); });
    const HGLOBAL mask = MakeDib(kWidth, kHeight, 8, [](int, int, int) { return BYTE(255); });

    double begin = 0;
    const double rotate = BestRotation(image, mask, runs, begin);
    // An ellipse selected instead: its mask is sampled too.
    const HGLOBAL ellipse = MakeDib(kWidth, kHeight, 8, [](int x, int y, int) {
        const double dx = (x + 0.5) / kWidth - 0.5, dy = (y + 0.5) / kHeight - 0.5;
        return BYTE(dx * dx + dy * dy < 0.25 ? 255 : 0);
    });
    double ellipseBegin = 0;
    const double ellipseRotate = BestRotation(image, ellipse, runs, ellipseBegin);
    GlobalFree(ellipse);
    if (rotate < 0 || ellipseRotate < 0) return 1;

    const std::size_t bytes = GlobalSize(image);
    std::vector<BYTE> copy(bytes);
    const BYTE* from = static_cast<const BYTE*>(GlobalLock(image));
    double memcopy = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        std::memcpy(copy.data(), from, bytes);
        memcopy = std::min(memcopy, Millis(start));
    }
    GlobalUnlock(image);
    // What the result costs before a pixel is sampled: its two new blocks
    // (picture and mask, 4964 x 4598), their pages written first by the
    // same threads.
    const std::size_t outBytes = std::size_t(4964 * 3 + 3) / 4 * 4 * 4598 + std::size_t(4964 + 3) / 4 * 4 * 4598;
    double fresh = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(outBytes));
        BYTE* p = static_cast<BYTE*>(GlobalLock(g));
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> helpers;
        for (unsigned t = 0; t < n; ++t)
            helpers.emplace_back([=] {
                for (std::size_t i = outBytes / n * t; i < outBytes / n * (t + 1); i += 4096) p[i] = 1;
            });
        for (std::thread& t : helpers) t.join();
        fresh = std::min(fresh, Millis(start));
        GlobalUnlock(g);
        GlobalFree(g);
    }
    std::printf("rotation by 30 degrees of %d x %d: %.1f ms; one memcpy of the picture (%zu bytes): %.2f ms; "
                "ratio %.1f (target 5); of it, starting (the result's blocks): %.1f ms; the result's new blocks alone: "
                "%.1f ms\n",
        kWidth, kHeight, rotate, bytes, memcopy, rotate / memcopy, begin, fresh);
    std::printf("with an ellipse selected: %.1f ms, ratio %.1f\n", ellipseRotate, ellipseRotate / memcopy);
    GlobalFree(image);
    GlobalFree(mask);
    return 0;
}
