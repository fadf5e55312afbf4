// The pixel operations that run their rows on several threads give the same
// bytes as on one, cover every row once, and still cancel cleanly.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/row_bands.h"
#include "ops_fixtures.h"
#include "platform/kernel/memory.h"

using namespace ops;
using ts::dib::SetRowThreadLimit;

namespace {

// Big enough that every operation starts several threads: about 3 MB of
// colour with many distinct colours, and one wavy grey mask.
constexpr int kW = 1200, kH = 900;

// The seed is fixed, so each call with the same size gives the same bytes. Bits 23 to 30 of the
// state are taken because the low bits of a generator that wraps at a power of two repeat after
// short periods.
Bytes Pattern(int bytes)
{
    Bytes px(size_t(kW) * kH * size_t(bytes));
    std::uint32_t s = 12345;
    for (auto& b : px) {
        s = s * 1103515245u + 12345u;
        b = BYTE(s >> 23);
    }
    return px;
}

// Three has no common factor with 256 and a row is longer than 256 pixels, so each row holds every
// weight from 0 to 255. At x = 100, y = 50 the weight is (300 + 250) % 256 = 38.
Img Mask()
{
    Bytes m(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) m[size_t(y) * kW + size_t(x)] = BYTE((x * 3 + y * 5) % 256);
    return Make(8, kW, kH, m);
}

// The bytes an operation makes (its new image, or the image it changes in
// place), with one thread and with eight.
using Op = std::function<Bytes()>;

// The limit outlives the call, so it goes back to 0 once the operation has run and the next one
// does not inherit n.
Bytes WithThreads(unsigned n, const Op& op)
{
    SetRowThreadLimit(n);
    Bytes out = op();
    SetRowThreadLimit(0);
    return out;
}

// Takes ownership of d: its block is released on return, after the bytes are copied. A null d
// gives empty bytes, which the caller tells apart from a result.
Bytes Made(TDib* d)
{
    Img img(d);
    return Read(img.get());
}

// Owns both images and joins their bytes, so a difference in either one shows. A null entry adds
// nothing.
Bytes Pair(TDib** out)
{
    Img a(out[0]), b(out[1]);
    Bytes r = Read(a.get()), m = Read(b.get());
    r.insert(r.end(), m.begin(), m.end());
    return r;
}

} // namespace

TEST(RowBands, EveryRowOnceAndEveryStepReported)
{
    for (LONG rows : {1, 7, 64, 1000}) {
        std::vector<std::atomic<int>> seen(static_cast<size_t>(rows));
        Img owner = Filled(8, 1, 1, 0);
        int steps;
        {
            // With k = 0 the hook never reports a cancel but still counts its calls.
            Cancel never(0);
            // The count is static and the constructor leaves it alone, so it is cleared by hand
            // for each row number.
            Cancel::rows() = 0;
            ts::dib::RowProgress progress(*owner.get(), "x", DWORD(rows), true);
            EXPECT_TRUE(ts::dib::ForEachRow(rows, 6, &progress, [&](unsigned worker, LONG y) {
                EXPECT_LT(worker, 6u);
                seen[size_t(y)]++;
            }));
            steps = Cancel::rows();
        }
        for (auto& s : seen) EXPECT_EQ(s.load(), 1) << rows;
        EXPECT_EQ(steps, rows);
    }
}

TEST(RowBands, OperationsGiveTheSameBytesOnAnyNumberOfThreads)
{
    const Img colour = Make(24, kW, kH, Pattern(3));
    const Img inks = Make(32, kW, kH, Pattern(4));
    const Img grey = Make(8, kW, kH, Pattern(1));
    const Img mask = Mask();
    RECT part{100, 50, 1100, 850}, all{0, 0, kW, kH}, smaller{0, 0, 900, 700};
    std::string tables(5 * 256, '\0');
    // As 7 is odd, each run of 256 entries holds every level once and different inputs stay
    // different: entry 40 is 255 - 280 % 256 = 231.
    for (int i = 0; i < 5 * 256; ++i) tables[size_t(i)] = char(255 - (i * 7) % 256);
    // A shift in entry 0 selects the one shift for all colours; the next array leaves entry 0 at
    // zero, so its other six entries count.
    HUESAT one[7] = {{30, -20, 10}};
    HUESAT seven[7] = {{}, {10, 5, 0}, {-20, 0, 5}, {0, -30, 0}, {40, 0, -10}, {0, 20, 0}, {-5, -5, -5}};
    POINT corners[4] = {{10, 20}, {1150, 0}, {1190, 880}, {0, 860}};

    const std::vector<std::pair<const char*, Op>> ops = {
        {"hue, one shift", [&] { return Made(colour->AdjustHue(one)); }},
        {"hue by primaries, masked", [&] { return Made(colour->AdjustHue(seven, &part, mask.get())); }},
        {"hue of inks", [&] { return Made(inks->AdjustHue(seven)); }},
        {"colour to inks", [&] { return Made(colour->Dib24to32()); }},
        {"inks to colour", [&] { return Made(inks->Dib32to24()); }},
        {"colour to grey", [&] { return Made(colour->Dib24to8()); }},
        {"tone map", [&] { return Made(colour->DibMap(tables.data())); }},
        {"tone map, masked", [&] { return Made(inks->DibMap(tables.data(), &part, mask.get())); }},
        {"blur, small radius",
            [&] {
                // The blur works in place, so each run starts from a fresh copy; otherwise the
                // second run would blur the first one's result.
                Img g = Make(8, kW, kH, Read(grey.get()));
                RECT r = part;
                EXPECT_EQ(g->DibBlur(3, &r), 1);
                return Read(g.get());
            }},
        {"blur, wide radius",
            [&] {
                Img g = Make(8, kW, kH, Read(grey.get()));
                RECT r = part;
                EXPECT_EQ(g->DibBlur(60, &r), 1);
                return Read(g.get());
            }},
        {"stretch",
            [&] {
                TDib* out[2] = {};
                EXPECT_EQ(colour->DibStretch(&all, &smaller, mask.get(), out), 1);
                return Pair(out);
            }},
        {"distort",
            [&] {
                TDib* out[2] = {};
                EXPECT_EQ(colour->DibDistort(&all, &all, corners, mask.get(), out), 1);
                return Pair(out);
            }},
    };
    for (const auto& [name, op] : ops) {
        Bytes alone = WithThreads(1, op);
        // Two failed runs would both give empty bytes and compare equal, so an empty result stops
        // the test here.
        ASSERT_FALSE(alone.empty()) << name;
        EXPECT_EQ(WithThreads(8, op), alone) << name;
    }
}

TEST(RowBands, CancelOnManyThreadsLeavesNothing)
{
    Img img = Make(24, kW, kH, Pattern(3));
    const Bytes before = Read(img.get());
    HUESAT seven[7] = {{10, 0, 0}};
    // Counted once the source image exists, so any block left behind by a cancelled operation
    // raises the later count.
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    SetRowThreadLimit(8);
    {
        Cancel cancel(5);
        EXPECT_EQ(img->AdjustHue(seven), nullptr);
    }
    {
        // The countdown stays at 0 once it has fired, so the second operation needs a Cancel of
        // its own.
        Cancel cancel(5);
        EXPECT_EQ(img->Dib24to32(), nullptr);
    }
    SetRowThreadLimit(0);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    EXPECT_EQ(Read(img.get()), before);
    EXPECT_TRUE(Unlocked(img.get()));
}
