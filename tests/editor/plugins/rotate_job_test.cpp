// The rotation library's job by an angle against a plain reference: every
// result pixel bilinear between the four source pixels around its turned
// centre (colours over those inside the box only, the mask over all four,
// outside the box 0), within one level; the edges and the inside alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/functions/geometry_jobs.h"
#include "platform/harness/harness.h"

namespace {

constexpr int kW = 61, kH = 47;

BYTE Pixel(int x, int y, int c) { return BYTE((x * 37 + y * 91 + c * 53) ^ (x * y)); }
// Masks: one of many levels, and one all selected but for two rows (the
// runs reading only selected rows are filled without sampling).
BYTE PartlySelected(int x, int y, int) { return BYTE(x < 5 || y > 40 ? 0 : (x * 9 + y * 5) | 0x80); }
BYTE MostlySelected(int, int y, int) { return BYTE(y == 12 || y == 30 ? 40 : 255); }

HGLOBAL Make(int bits, BYTE (*at)(int x, int y, int c))
{
    const int bpp = bits / 8, stride = (kW * bpp + 3) & ~3, table = bits == 8 ? 1024 : 0;
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(40 + table + stride * kH));
    BYTE* p = static_cast<BYTE*>(GlobalLock(g));
    const std::uint32_t head[] = {40, kW, kH};
    std::memcpy(p, head, sizeof head);
    p[12] = 1;
    p[14] = BYTE(bits);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < bpp; ++c) p[40 + table + stride * (kH - 1 - y) + x * bpp + c] = at(x, y, c);
    GlobalUnlock(g);
    return g;
}

TEST(RotateJob, AnAngleSamplesBilinearlyAsThePlainReference)
{
    ts::harness::Session session;
    ASSERT_TRUE(session.ok());
    const HGLOBAL image = Make(24, Pixel);
    for (const auto maskAt : {PartlySelected, MostlySelected})
        for (int degrees : {30, -17, 135}) {
            SCOPED_TRACE(degrees);
            SCOPED_TRACE(maskAt == PartlySelected ? "partly selected" : "mostly selected");
            const HGLOBAL mask = Make(8, maskAt);
            const double r = degrees * 3.14159265358979323846 / 180;
            ts::plugin::Block block;
            block.value = ts::plugin::kRotateFree;
            block.image = image;
            block.mask = mask;
            block.rect = {0, 0, kW, kH};
            block.quad[1] = {
                std::int16_t(std::lround(1000 * std::cos(r))), std::int16_t(std::lround(1000 * std::sin(r)))};
            ts::plugin::RotateJob job(block.value);
            ASSERT_TRUE(job.Settings(0, block) && job.Begin(block));
            std::int16_t s = 0;
            while (s != ts::plugin::kDone && s != ts::plugin::kFailed) s = job.Step();
            ASSERT_EQ(s, ts::plugin::kDone);
            const HGLOBAL result = job.Finish(block);
            ts::plugin::PackedDib out(result), outMask(block.mask);
            ASSERT_TRUE(out.ok() && outMask.ok());
            // The angle the job took from the line, and its turn about the centres.
            const double a = std::atan2(double(block.quad[1].y), double(block.quad[1].x));
            const double cs = std::cos(a), sn = std::sin(a);
            int worst = 0;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const double dx = x + 0.5 - out.width() / 2.0, dy = y + 0.5 - out.height() / 2.0;
                    const double fx = cs * dx + sn * dy + kW / 2.0 - 0.5, fy = -sn * dx + cs * dy + kH / 2.0 - 0.5;
                    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
                    const double ax = fx - x0, ay = fy - y0;
                    double m = 0, colour[3] = {}, weight = 0;
                    for (int k = 0; k < 4; ++k) {
                        const int sx = x0 + (k & 1), sy = y0 + (k >> 1);
                        const double w = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
                        if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) continue;
                        m += w * maskAt(sx, sy, 0);
                        for (int c = 0; c < 3; ++c) colour[c] += w * Pixel(sx, sy, c);
                        weight += w;
                    }
                    worst = std::max(worst, std::abs(outMask.row(y)[x] - int(std::lround(m))));
                    for (int c = 0; c < 3; ++c) {
                        const int want = weight > 0 ? int(std::lround(colour[c] / weight)) : 0;
                        worst = std::max(worst, std::abs(out.row(y)[x * 3 + c] - want));
                    }
                }
            EXPECT_LE(worst, 1);
            GlobalFree(result);
            GlobalFree(block.mask);
            GlobalFree(mask);
        }
    GlobalFree(image);
}

} // namespace
