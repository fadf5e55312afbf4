// The scaler's weights: which source samples each output reads and how much
// each counts, for shrinking, enlarging and the same size.
#include <gtest/gtest.h>

#include <numeric>

#include "viewer/app/imgstore/resample.h"

namespace {

using imgstore::AxisTaps;
using imgstore::kWeightOne;
using imgstore::MakeTaps;

// All outputs share one flat weights array: start[i] is where output i's run begins in it and
// count[i] is the run's length. That is separate from first[i], the source sample that the run's
// first weight applies to.
std::vector<int> WeightsOf(const AxisTaps& t, int i)
{
    const auto at = static_cast<std::size_t>(t.start[static_cast<std::size_t>(i)]);
    return std::vector<int>(t.weights.begin() + static_cast<std::ptrdiff_t>(at),
                            t.weights.begin() + static_cast<std::ptrdiff_t>(at) + t.count[static_cast<std::size_t>(i)]);
}

TEST(ScalerTaps, EveryOutputsWeightsSumToOneAndStayInsideTheSource)
{
    const struct {
        int source, target;
    } axes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 2}, {2, 3}, {640, 200}, {200, 640}, {7, 7}, {32767, 3}, {3, 32767}};
    // The 32767 -> 3 pair is hard on rounding: an output spans about 10922 samples, so an even
    // weight would be only 1.5 of 16384, yet the integers must still total exactly.
    for (const auto& a : axes) {
        SCOPED_TRACE(testing::Message() << a.source << " -> " << a.target);
        const AxisTaps t = MakeTaps(a.source, a.target);
        ASSERT_EQ(t.first.size(), static_cast<std::size_t>(a.target));
        for (int i = 0; i < a.target; ++i) {
            const std::vector<int> w = WeightsOf(t, i);
            // The sum has to be exact, since a total even one short would darken a flat colour.
            ASSERT_EQ(std::accumulate(w.begin(), w.end(), 0), kWeightOne) << "output " << i;
            for (int v : w) ASSERT_GE(v, 0);
            ASSERT_GE(t.first[static_cast<std::size_t>(i)], 0);
            // first + count is one past the last sample read, so it may equal the source size.
            ASSERT_LE(t.first[static_cast<std::size_t>(i)] + t.count[static_cast<std::size_t>(i)], a.source);
            if (i > 0) {
                ASSERT_GE(t.first[static_cast<std::size_t>(i)], t.first[static_cast<std::size_t>(i - 1)]);
            }
        }
    }
}

TEST(ScalerTaps, ShrinkingWeighsEachSourcePixelByItsOverlap)
{
    // 5 -> 2: output 0 covers [0, 2.5), output 1 covers [2.5, 5).
    const AxisTaps t = MakeTaps(5, 2);
    EXPECT_EQ(t.first[0], 0);
    // Overlaps of 1, 1 and 0.5 out of 2.5 give 6553.6, 6553.6 and 3276.8. Rounding each alone
    // would total 16385; rounding the running totals to 6554, 13107 and 16384 gives these
    // differences.
    EXPECT_EQ(WeightsOf(t, 0), (std::vector<int>{6554, 6553, 3277}));
    // Sample 2 is split at 2.5, so both outputs read it.
    EXPECT_EQ(t.first[1], 2);
    EXPECT_EQ(WeightsOf(t, 1), (std::vector<int>{3277, 6553, 6554}));
    // Whole-number ratios share the weight evenly.
    const AxisTaps half = MakeTaps(8, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(WeightsOf(half, i), (std::vector<int>{8192, 8192}));
}

TEST(ScalerTaps, EnlargingReadsTheTwoNearestCentres)
{
    // 2 -> 5: centres at 0.5 * 2 / 5 - 0.5 ... = -0.3, 0.1, 0.5, 0.9, 1.3.
    const AxisTaps t = MakeTaps(2, 5);
    // The centre -0.3 lies before sample 0, so that sample takes the whole weight and no second
    // one is read.
    EXPECT_EQ(WeightsOf(t, 0), (std::vector<int>{kWeightOne}));
    EXPECT_EQ(t.first[0], 0);
    // At 0.1 the nearer sample gets 0.9 x 16384 = 14745.6, rounded to 14746, and the other the
    // remaining 1638.
    EXPECT_EQ(WeightsOf(t, 1), (std::vector<int>{14746, 1638}));
    EXPECT_EQ(WeightsOf(t, 2), (std::vector<int>{8192, 8192}));
    EXPECT_EQ(WeightsOf(t, 3), (std::vector<int>{1638, 14746}));
    EXPECT_EQ(WeightsOf(t, 4), (std::vector<int>{kWeightOne}));
    EXPECT_EQ(t.first[4], 1);
}

} // namespace
