// The rotation library's job by an angle against a plain reference: every
// result pixel bilinear between the four source pixels around its turned
// centre (colours over those inside the box only, the mask over all four,
// outside the box 0), within one level; the edges and the inside alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/functions/bilinear_walk.h"
#include "editor/plugins/functions/geometry_jobs.h"
#include "platform/harness/harness.h"
#include "tests/editor/plugins/packed_picture.h"

namespace {

// Both sides are odd, so the turn's centre falls in the middle of a pixel, and neither kind of row
// fills its stride: 61 x 3 = 183 bytes are padded to 184, and 61 mask bytes to 64.
constexpr int kW = 61, kH = 47;

// The cast keeps the low 8 bits, so neighbouring pixels jump widely in level and a sample taken
// from the wrong place shows up as a large difference.
BYTE Pixel(int x, int y, int c) { return BYTE((x * 37 + y * 91 + c * 53) ^ (x * y)); }
// Masks: one of many levels, and one all selected but for two rows (the
// runs reading only selected rows are filled without sampling).
BYTE PartlySelected(int x, int y, int) { return BYTE(x < 5 || y > 40 ? 0 : (x * 9 + y * 5) | 0x80); }
BYTE MostlySelected(int, int y, int) { return BYTE(y == 12 || y == 30 ? 40 : 255); }

HGLOBAL Make(int bits, BYTE (*at)(int x, int y, int c))
{
    // Rows are rounded up to a multiple of 4 bytes, and an 8-bit picture has 256 colour entries of
    // 4 bytes between the 40-byte header and its pixels.
    const int bpp = bits / 8, stride = (kW * bpp + 3) & ~3, table = bits == 8 ? 1024 : 0;
    // The zeroed block supplies what is not written below: the remaining header fields, the colour
    // table and the row padding. The caller owns the handle.
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(40 + table + stride * kH));
    BYTE* p = static_cast<BYTE*>(GlobalLock(g));
    // A positive height means the rows are stored bottom-up, which is why row y is written at kH -
    // 1 - y.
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
    // One picture serves all six runs and is freed after them, while the mask is made anew for
    // each run.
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
            // The angle is given as the end of a line about 1000 long, in whole numbers: 30
            // degrees becomes (866, 500) and -17 becomes (956, -292).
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
            // Taking the angle back from the rounded line keeps that rounding out of the error
            // measured below.
            const double cs = std::cos(a), sn = std::sin(a);
            int worst = 0;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    // Offsets run from the centre of the result to the centre of pixel (x, y),
                    // hence the added half.
                    const double dx = x + 0.5 - out.width() / 2.0, dy = y + 0.5 - out.height() / 2.0;
                    // The turn is undone to find the source position, and the last half goes back
                    // from pixel centres to indices. With no turn and equal sizes, x = 0 gives dx
                    // = -30 and fx = -30 + 30.5 - 0.5 = 0.
                    const double fx = cs * dx + sn * dy + kW / 2.0 - 0.5, fy = -sn * dx + cs * dy + kH / 2.0 - 0.5;
                    // Floor, not a plain cast, is needed left of and above the box: -0.25 must
                    // give pixel -1 with fraction 0.75, where a cast would give pixel 0 and a
                    // negative weight.
                    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
                    const double ax = fx - x0, ay = fy - y0;
                    double m = 0, colour[3] = {}, weight = 0;
                    // Bit 0 of k picks the right-hand column and bit 1 the lower row; the four
                    // weights add up to 1.
                    for (int k = 0; k < 4; ++k) {
                        const int sx = x0 + (k & 1), sy = y0 + (k >> 1);
                        const double w = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
                        // A neighbour outside the box adds nothing to the mask and is also left
                        // out of the weight, so the mask fades at the edge but the colour does
                        // not.
                        if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) continue;
                        m += w * maskAt(sx, sy, 0);
                        for (int c = 0; c < 3; ++c) colour[c] += w * Pixel(sx, sy, c);
                        weight += w;
                    }
                    worst = std::max(worst, std::abs(outMask.row(y)[x] - int(std::lround(m))));
                    for (int c = 0; c < 3; ++c) {
                        // With half the weight inside and a colour of 200 there, the sum 100 over
                        // 0.5 is 200 again, while a mask of 255 falls to 128.
                        const int want = weight > 0 ? int(std::lround(colour[c] / weight)) : 0;
                        worst = std::max(worst, std::abs(out.row(y)[x * 3 + c] - want));
                    }
                }
            EXPECT_LE(worst, 1);
            GlobalFree(result);
            // Finish has put the turned mask into block.mask, so this handle and the one made
            // above are freed separately.
            GlobalFree(block.mask);
            GlobalFree(mask);
        }
    GlobalFree(image);
}

// A 64-bit FNV-1a digest of a block's bytes, appended to `digest`.
void Digest(HGLOBAL g, std::uint64_t& digest)
{
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(g));
    // The digest covers the whole block as GlobalSize reports it, so a changed header or padding
    // byte counts as much as a pixel.
    for (DWORD i = 0, n = GlobalSize(g); i < n; ++i) digest = (digest ^ p[i]) * 0x100000001B3ull;
    GlobalUnlock(g);
}

// The digest of the rotated picture and its mask, the line of the rotation
// tool from (0, 0) to `to`.
std::uint64_t RotatedDigest(HGLOBAL image, HGLOBAL mask, int w, int h, ts::plugin::Point16 to)
{
    ts::plugin::Block block;
    block.value = ts::plugin::kRotateFree;
    block.image = image;
    block.mask = mask;
    block.rect = {0, 0, std::int16_t(w), std::int16_t(h)};
    block.quad[1] = to;
    ts::plugin::RotateJob job(block.value);
    // A run that fails gives 0, which matches none of the pinned digests.
    if (!job.Settings(0, block) || !job.Begin(block)) return 0;
    std::int16_t s = 0;
    while (s != ts::plugin::kDone && s != ts::plugin::kFailed) s = job.Step();
    if (s != ts::plugin::kDone) return 0;
    const HGLOBAL result = job.Finish(block);
    // The mask's bytes continue the picture's digest, so one number pins both and their order
    // matters.
    std::uint64_t digest = 0xCBF29CE484222325ull;
    Digest(result, digest);
    Digest(block.mask, digest);
    GlobalFree(result);
    // Only the turned mask is freed here; the caller's image and mask are used again for the next
    // width.
    GlobalFree(block.mask);
    return digest;
}

// The bytes of rotations are pinned, whichever routine walks them: the
// vector walks (of any width) give the same bytes, the plain loop its own.
TEST(RotateJob, EveryWalkWidthGivesThePinnedBytes)
{
    ts::harness::Session session;
    ASSERT_TRUE(session.ok());
    struct Case {
        int w, h, bits;
        int (*pixel)(int x, int y, int c);
        int (*mask)(int x, int y, int c);
        ts::plugin::Point16 to;
        std::uint64_t vector, plain;
    };
    const auto grid = [](int x, int y, int c) { return x * (c + 3) + y * 7; };
    const auto textured = [](int x, int y, int c) { return (x * 37 + y * 91 + c * 53) ^ (x * y); };
    const auto all = [](int, int, int) { return 255; };
    const auto partly = [](int x, int y, int) { return x < 5 || y > 700 ? 0 : (x * 9 + y * 5) | 0x80; };
    const auto mostly = [](int, int y, int) { return y == 12 || y % 97 == 30 ? 40 : 255; };
    const Case cases[] = {
        {4000, 3000, 24, grid, all, {1000, 577}, 0xF86382BA68AB7058ull, 0x63685B8209A8849Dull},
        {1201, 803, 24, textured, partly, {956, -292}, 0xD28DF685ABDDA1AFull, 0x462845DDC5B788B6ull},
        {1201, 803, 24, textured, mostly, {-707, 707}, 0x4579521EB969A284ull, 0xB9E24044A024B86Eull},
        {61, 47, 24, textured, partly, {866, 500}, 0xE540B53A3C9B82A3ull, 0x458E997A58392C0Full},
        {61, 47, 24, textured, mostly, {956, -292}, 0x0DA4BC707CB230FCull, 0x19C1459DD27B8D9Eull},
        {300, 200, 8, textured, mostly, {866, 500}, 0xFFB579BB0615B615ull, 0x1AED4928637BA7E3ull},
        {300, 200, 32, textured, partly, {866, 500}, 0xF59A414C735D1FC7ull, 0xC121901A306358B8ull},
    };
    for (const Case& c : cases) {
        const HGLOBAL image = plugintest::MakePacked(c.w, c.h, c.bits, c.pixel);
        const HGLOBAL mask = plugintest::MakePacked(c.w, c.h, 8, c.mask);
        for (const auto width :
            {ts::plugin::WalkWidth::Plain, ts::plugin::WalkWidth::Avx2, ts::plugin::WalkWidth::Avx512}) {
            ts::plugin::LimitWalkWidth(width);
            // The walk actually in place decides which digest is expected, not the width asked
            // for: without a vector walk the plain digest applies.
            const bool vector = ts::plugin::FastWalk3() != nullptr;
            const std::uint64_t digest = RotatedDigest(image, mask, c.w, c.h, c.to);
            EXPECT_EQ(digest, vector ? c.vector : c.plain) << c.w << " x " << c.h << " at width " << int(width);
        }
        // The limit outlasts the loop, so the widest setting is put back before the next case and
        // for later tests.
        ts::plugin::LimitWalkWidth(ts::plugin::WalkWidth::Avx512);
        GlobalFree(image);
        GlobalFree(mask);
    }
}

} // namespace
