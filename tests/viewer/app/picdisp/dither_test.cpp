// The ordered dither of indexed screens: cube colours stay exact, and other
// colours mix the two nearest levels of each channel in proportion.
#include <gtest/gtest.h>

#include <vector>

#include "viewer/app/picdisp/display_colours.h"

namespace {

using picdisp::CubeDither;

TEST(CubeDither, CubeColoursMapToThemselvesAtEveryPosition)
{
    for (int levels : {6, 2}) {
        const CubeDither d(levels);
        const auto colours = d.colours();
        ASSERT_EQ(colours.size(), static_cast<std::size_t>(levels * levels * levels));
        std::vector<std::uint8_t> line;
        for (const auto& c : colours)
            for (int x = 0; x < 8; ++x) line.insert(line.end(), {c.b, c.g, c.r});
        std::vector<std::uint8_t> out(line.size() / 3);
        for (int y = 0; y < 8; ++y) {
            d.line(line.data(), static_cast<int>(out.size()), y, out.data());
            for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i / 8) << levels << " levels, y " << y;
        }
    }
}

// Over an 8 x 8 tile every channel takes only its two neighbouring levels,
// and the mean lands within one 64th of the step of the colour.
TEST(CubeDither, OtherColoursMixTheNeighbouringLevels)
{
    const struct {
        int levels;
        std::uint8_t r, g, b;
    } cases[] = {{6, 25, 128, 230}, {6, 1, 254, 77}, {2, 128, 64, 200}, {2, 3, 250, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels " << int(c.r) << "," << int(c.g) << "," << int(c.b));
        const CubeDither d(c.levels);
        const auto colours = d.colours();
        std::vector<std::uint8_t> line;
        for (int x = 0; x < 8; ++x) line.insert(line.end(), {c.b, c.g, c.r});
        double sum[3] = {};
        std::uint8_t out[8];
        for (int y = 0; y < 8; ++y) {
            d.line(line.data(), 8, y, out);
            for (int x = 0; x < 8; ++x) {
                const auto& got = colours[out[x]];
                const std::uint8_t want[3] = {c.r, c.g, c.b}, have[3] = {got.r, got.g, got.b};
                const double step = 255.0 / (c.levels - 1);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_LT(std::abs(have[k] - want[k]), step + 0.5) << "channel " << k;
                    sum[k] += have[k];
                }
            }
        }
        const double step = 255.0 / (c.levels - 1);
        EXPECT_NEAR(sum[0] / 64, c.r, step / 64 + 0.5);
        EXPECT_NEAR(sum[1] / 64, c.g, step / 64 + 0.5);
        EXPECT_NEAR(sum[2] / 64, c.b, step / 64 + 0.5);
    }
}

} // namespace
