// The blend and pattern-fill jobs in each of the document's packings: the
// colours of the block laid into grey levels, B, G, R and K, Y, M, C bytes,
// the pattern converted into the document's packing (inks through the ink
// library), the mask's weights, and a blend that cannot start.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/functions/blend_job.h"
#include "editor/plugins/functions/pattern_fill_job.h"
#include "platform/harness/harness.h"
#include "tests/editor/plugins/packed_picture.h"

namespace {

using Bytes = std::vector<int>;

using plugintest::MakePacked;

// Runs a job on the block; the bytes of the result's row y, or none when it
// did not start.
Bytes RunJob(ts::plugin::RowJob&& job, ts::plugin::Block block, int y = 0)
{
    if (!job.Begin(block)) return {};
    std::int16_t s = 0;
    while (s != ts::plugin::kDone && s != ts::plugin::kFailed) s = job.Step();
    if (s != ts::plugin::kDone) return {};
    const HGLOBAL h = job.Finish(block);
    Bytes out;
    {
        ts::plugin::PackedDib r(h);
        for (int i = 0; i < r.width() * r.bytesPerPixel(); ++i) out.push_back(r.row(y)[i]);
    }
    GlobalFree(h);
    return out;
}

class PaintJobs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()); }
    ts::harness::Session session;
};

TEST_F(PaintJobs, BlendsLayTheColoursInThePicturesPacking)
{
    ts::plugin::Block b;
    b.rect = {0, 0, 4, 1};
    b.quad[0] = {0, 0};
    b.quad[1] = {3, 0};
    // Grey: levels 0 to 210 in thirds.
    b.image = MakePacked(4, 1, 8, [](int, int, int) { return 9; });
    b.fore = 0, b.back = 210;
    EXPECT_EQ(RunJob(ts::plugin::BlendJob(), b), (Bytes{0, 70, 140, 210}));
    GlobalFree(b.image);
    // Colours with red in bits 0-7 stored B, G, R.
    b.image = MakePacked(4, 1, 24, [](int, int, int) { return 9; });
    b.fore = 0x0000FF, b.back = 0xFF0000;
    EXPECT_EQ(RunJob(ts::plugin::BlendJob(), b), (Bytes{0, 0, 255, 85, 0, 170, 170, 0, 85, 255, 0, 0}));
    GlobalFree(b.image);
    // Inks with cyan in bits 0-7 and black in 24-31 stored K, Y, M, C.
    b.image = MakePacked(4, 1, 32, [](int, int, int) { return 9; });
    b.fore = 0x11223344, b.back = 0x11223344;
    EXPECT_EQ(RunJob(ts::plugin::BlendJob(), b),
        (Bytes{0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}));
    // A line of no length has no direction but for the rectangles.
    b.quad[1] = b.quad[0];
    EXPECT_EQ(RunJob(ts::plugin::BlendJob(), b), Bytes{});
    b.quad[2].x = 1;
    EXPECT_EQ(RunJob(ts::plugin::BlendJob(), b).size(), 16u);
    b.quad[2].x = 7;
    EXPECT_EQ(RunJob(ts::plugin::BlendJob(), b), Bytes{}) << "no such blend";
    GlobalFree(b.image);
}

TEST_F(PaintJobs, TheMaskWeighsTheFill)
{
    ts::plugin::Block b;
    b.image = MakePacked(3, 1, 8, [](int, int, int) { return 100; });
    b.mask = MakePacked(3, 1, 8, [](int x, int, int) { return x == 0 ? 0 : x == 1 ? 128 : 255; });
    b.rect = {0, 0, 3, 1};
    b.back = 200;
    // 100 + (200 - 100) x 128 / 255, integer division.
    EXPECT_EQ(RunJob(ts::plugin::PatternFillJob(), b), (Bytes{100, 150, 200}));
    GlobalFree(b.image);
    GlobalFree(b.mask);
}

TEST_F(PaintJobs, APatternTakesThePicturesPacking)
{
    const auto colour = [](int x, int, int c) { return c == 0 ? 30 * x : c == 1 ? 200 : 90; }; // B, G, R
    ts::plugin::Block b;
    b.pattern = MakePacked(2, 1, 24, colour);
    b.value = ts::plugin::kPatternTiled;
    b.rect = {0, 0, 3, 1};
    // Grey: the editor's grey of each colour, the tiles repeating.
    b.image = MakePacked(3, 1, 8, [](int, int, int) { return 0; });
    auto grey = [](int r, int g, int bl) { return (77 * r + 150 * g + 29 * bl + 128) / 256; };
    EXPECT_EQ(RunJob(ts::plugin::PatternFillJob(), b), (Bytes{grey(90, 200, 0), grey(90, 200, 30), grey(90, 200, 0)}));
    GlobalFree(b.image);
    // Inks: the ink library's of each colour.
    b.image = MakePacked(3, 1, 32, [](int, int, int) { return 0; });
    Bytes inks;
    for (int x : {0, 1, 0}) {
        BYTE cmyk[4];
        KvtRgbToCmyk(cmyk, 90, 200, BYTE(30 * x));
        inks.insert(inks.end(), {cmyk[3], cmyk[2], cmyk[1], cmyk[0]});
    }
    EXPECT_EQ(RunJob(ts::plugin::PatternFillJob(), b), inks);
    GlobalFree(b.image);
    // Fitted: the two pattern pixels stretched over four.
    b.value = ts::plugin::kPatternFitted;
    b.rect = {0, 0, 4, 1};
    b.image = MakePacked(4, 1, 24, [](int, int, int) { return 0; });
    EXPECT_EQ(RunJob(ts::plugin::PatternFillJob(), b), (Bytes{0, 200, 90, 8, 200, 90, 23, 200, 90, 30, 200, 90}));
    GlobalFree(b.image);
    GlobalFree(b.pattern);
}

} // namespace
