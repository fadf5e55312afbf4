// ImageResize as the viewer and the embedder use it: a region scaled into a
// target delivered through DECODEPUT, every pixel once, top-down; averages
// when shrinking, interpolation when enlarging; regions it must refuse.
#include <cmath>
#include <cstring>

#include "tests/viewer/app/imgstore/store_fixture.h"

namespace {

using store_test::Bytes;
using store_test::Recorder;
using store_test::StoreTest;

// A picture filled with one colour per pixel from `colour(x, y)`.
template <typename Colour>
std::int16_t Paint(const store_test::Store& s, int w, int h, Colour colour)
{
    const std::int16_t handle = s.init(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    Bytes b(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colour(x, y, &b[(static_cast<std::size_t>(y) * w + x) * 3]);
    s.put(handle, 0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), static_cast<std::int16_t>(3 * w),
          b.data());
    return handle;
}

TEST_F(StoreTest, ResizeAtTheSameSizeCopiesTheRegionExactly)
{
    const std::int16_t handle = MakePicture(40, 30);
    Recorder r(17, 21);
    ASSERT_EQ(s_.resize(handle, 5, 6, 17, 21, 17, 21, Recorder::Put), 0);
    EXPECT_TRUE(r.everyPixelOnce());
    EXPECT_EQ(Bytes(r.bgr), Read(handle, 5, 6, 17, 21));
    s_.quit(handle);
}

// Strips come top-down, none taller than 16 lines, each the full width.
TEST_F(StoreTest, ResizeDeliversTopDownStripsThatCoverTheTargetOnce)
{
    const std::int16_t handle = MakePicture(64, 50);
    const struct {
        int tw, th;
    } targets[] = {{1, 1}, {32, 25}, {64, 50}, {100, 77}, {7, 200}, {300, 3}};
    for (const auto& t : targets) {
        SCOPED_TRACE(testing::Message() << t.tw << " x " << t.th);
        Recorder r(t.tw, t.th);
        ASSERT_EQ(s_.resize(handle, 0, 0, 64, 50, static_cast<std::int16_t>(t.tw), static_cast<std::int16_t>(t.th),
                            Recorder::Put),
                  0);
        EXPECT_TRUE(r.everyPixelOnce());
        int nextY = 0;
        for (const auto& d : r.deliveries) {
            EXPECT_EQ(d.y, nextY);
            EXPECT_EQ(d.x, 0);
            EXPECT_EQ(d.width, t.tw);
            EXPECT_LE(d.height, 16);
            nextY += d.height;
        }
    }
    s_.quit(handle);
}

// One colour stays that colour at any size: the weights of every output
// pixel add up to exactly one, in both directions and at odd ratios.
TEST_F(StoreTest, ResizeKeepsAUniformColourAtAnySize)
{
    const std::int16_t handle = Paint(s_, 97, 61, [](int, int, BYTE* p) { p[0] = 201, p[1] = 7, p[2] = 255; });
    const struct {
        int tw, th;
    } targets[] = {{1, 1}, {3, 2}, {96, 60}, {98, 62}, {13, 500}, {500, 13}, {1000, 1}};
    for (const auto& t : targets) {
        Recorder r(t.tw, t.th);
        ASSERT_EQ(s_.resize(handle, 0, 0, 97, 61, static_cast<std::int16_t>(t.tw), static_cast<std::int16_t>(t.th),
                            Recorder::Put),
                  0);
        for (std::size_t i = 0; i < r.bgr.size(); i += 3)
            ASSERT_EQ(Bytes(r.bgr.begin() + i, r.bgr.begin() + i + 3), (Bytes{201, 7, 255}))
                << t.tw << " x " << t.th << " pixel " << i / 3;
    }
    s_.quit(handle);
}

// Halving averages each 2 x 2 square exactly; a third averages 3 x 3 (to
// within rounding). Nearest sampling would show one of the source pixels.
TEST_F(StoreTest, ShrinkingAveragesTheAreaEachTargetPixelCovers)
{
    auto noise = [](int x, int y, BYTE* p) {
        p[0] = static_cast<BYTE>((x * 73 + y * 151) % 256);
        p[1] = static_cast<BYTE>((x * x + 5 * y) % 256);
        p[2] = static_cast<BYTE>(((x ^ y) * 37) % 256);
    };
    const std::int16_t handle = Paint(s_, 60, 60, noise);
    for (int factor : {2, 3, 4, 60}) {
        SCOPED_TRACE(factor);
        const int t = 60 / factor;
        Recorder r(t, t);
        ASSERT_EQ(s_.resize(handle, 0, 0, 60, 60, static_cast<std::int16_t>(t), static_cast<std::int16_t>(t),
                            Recorder::Put),
                  0);
        for (int y = 0; y < t; ++y)
            for (int x = 0; x < t; ++x)
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int j = 0; j < factor; ++j)
                        for (int i = 0; i < factor; ++i) {
                            BYTE p[3];
                            noise(x * factor + i, y * factor + j, p);
                            sum += p[c];
                        }
                    const double mean = sum / (factor * factor);
                    EXPECT_NEAR(r.pixel(x, y)[c], mean, factor == 2 ? 0.5 : 1.0) << x << "," << y << " c" << c;
                }
    }
    s_.quit(handle);
}

// Enlarging interpolates between the two nearest source centres and holds
// the edge pixel beyond the outer centres.
TEST_F(StoreTest, EnlargingInterpolatesBetweenNeighbours)
{
    const std::int16_t handle = Paint(s_, 2, 1, [](int x, int, BYTE* p) {
        p[0] = x ? 200 : 0;
        p[1] = x ? 0 : 100;
        p[2] = 50;
    });
    Recorder r(8, 3);
    ASSERT_EQ(s_.resize(handle, 0, 0, 2, 1, 8, 3, Recorder::Put), 0);
    // Target centres at (i + 0.5) / 4 - 0.5: -3/8, -1/8, 1/8, 3/8, 5/8, 7/8, 9/8, 11/8.
    const double at[] = {0, 0, 0.125, 0.375, 0.625, 0.875, 1, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_NEAR(r.pixel(x, y)[0], 200 * at[x], 0.51) << x << "," << y;
            EXPECT_NEAR(r.pixel(x, y)[1], 100 * (1 - at[x]), 0.51) << x << "," << y;
            EXPECT_EQ(r.pixel(x, y)[2], 50);
        }
    s_.quit(handle);
}

// A region of a 1-pixel-wide stripe shrunk across and stretched down: the
// two axes choose their method each.
TEST_F(StoreTest, EachAxisChoosesItsOwnMethod)
{
    const std::int16_t handle = Paint(s_, 8, 2, [](int x, int y, BYTE* p) {
        p[0] = static_cast<BYTE>(x % 2 ? 255 : 0);
        p[1] = static_cast<BYTE>(y ? 160 : 0);
        p[2] = 0;
    });
    Recorder r(2, 4);
    ASSERT_EQ(s_.resize(handle, 0, 0, 8, 2, 2, 4, Recorder::Put), 0);
    const double down[] = {0, 0.25, 0.75, 1};  // centres at -1/4, 1/4, 3/4, 5/4
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_NEAR(r.pixel(x, y)[0], 127.5, 0.51);  // stripes averaged across
            EXPECT_NEAR(r.pixel(x, y)[1], 160 * down[y], 0.51);
        }
    s_.quit(handle);
}

// Shrink to one pixel and grow back: a uniform picture survives the trip,
// and the 1 x 1 source holds the whole target.
TEST_F(StoreTest, OnePixelAndBack)
{
    const std::int16_t big = MakePicture(50, 40);
    const std::int16_t one = s_.init(1, 1);
    Recorder r(1, 1);
    ASSERT_EQ(s_.resize(big, 0, 0, 50, 40, 1, 1, Recorder::Put), 0);
    ASSERT_EQ(s_.put(one, 0, 0, 1, 1, 3, r.bgr.data()), 0);
    Recorder back(50, 40);
    ASSERT_EQ(s_.resize(one, 0, 0, 1, 1, 50, 40, Recorder::Put), 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(std::memcmp(back.pixel(x, y), r.bgr.data(), 3), 0);
    s_.quit(big);
    s_.quit(one);
}

// The first non-zero answer of the callback ends the resize with that result.
TEST_F(StoreTest, ResizeStopsAtTheCallbacksAnswer)
{
    const std::int16_t handle = MakePicture(30, 100);
    Recorder r(30, 100);
    r.answer = [](std::size_t index) { return std::int16_t(index == 2 ? DEC_CANCELLED : 0); };
    EXPECT_EQ(s_.resize(handle, 0, 0, 30, 100, 30, 100, Recorder::Put), DEC_CANCELLED);
    EXPECT_EQ(r.deliveries.size(), 3u);
    Recorder q(15, 50);
    q.answer = [](std::size_t) { return std::int16_t{7}; };
    EXPECT_EQ(s_.resize(handle, 0, 0, 30, 100, 15, 50, Recorder::Put), 7);
    EXPECT_EQ(q.deliveries.size(), 1u);
    s_.quit(handle);
}

// The crop hand-over names a region: one that does not lie wholly inside
// the picture, or a bad target or callback, is refused before any delivery.
TEST_F(StoreTest, ResizeRefusesRegionsOutsideThePicture)
{
    const std::int16_t handle = MakePicture(20, 10);
    const struct {
        int x, y, w, h, tw, th;
    } bad[] = {
        {-1, 0, 5, 5, 5, 5}, {0, -1, 5, 5, 5, 5}, {16, 0, 5, 5, 5, 5}, {0, 6, 5, 5, 5, 5}, {0, 0, 21, 10, 5, 5},
        {0, 0, 20, 11, 5, 5}, {0, 0, 0, 5, 5, 5}, {0, 0, 5, 0, 5, 5}, {0, 0, 5, 5, 0, 5}, {0, 0, 5, 5, 5, -3},
        {32000, 32000, 500, 500, 5, 5},
    };
    for (const auto& b : bad) {
        Recorder r(5, 5);
        EXPECT_EQ(s_.resize(handle, static_cast<std::int16_t>(b.x), static_cast<std::int16_t>(b.y),
                            static_cast<std::int16_t>(b.w), static_cast<std::int16_t>(b.h),
                            static_cast<std::int16_t>(b.tw), static_cast<std::int16_t>(b.th), Recorder::Put),
                  IMAGE_BAD_ARGUMENT)
            << b.x << "," << b.y << " " << b.w << "x" << b.h << " -> " << b.tw << "x" << b.th;
        EXPECT_TRUE(r.deliveries.empty());
    }
    EXPECT_EQ(s_.resize(handle, 0, 0, 20, 10, 5, 5, nullptr), IMAGE_BAD_ARGUMENT);
    // The whole picture is a region too.
    Recorder whole(5, 5);
    EXPECT_EQ(s_.resize(handle, 0, 0, 20, 10, 5, 5, Recorder::Put), 0);
    s_.quit(handle);
}

// The callback stores into the store (its usual job) and may even free the
// source: the resize goes on reading the picture it started with.
TEST_F(StoreTest, ResizeIntoTheStoreSurvivesTheSourceBeingFreed)
{
    const std::int16_t source = MakePicture(40, 64);
    static store_test::Store* store = nullptr;
    static std::int16_t target = -1;
    store = &s_;
    target = s_.init(40, 64);
    Recorder r(40, 64);
    r.answer = [source](std::size_t index) {
        if (index == 0) store->quit(source);
        return std::int16_t{0};
    };
    // Store each strip into the target as the viewer's DECODEPUT does.
    auto put = [](std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                  BYTE FAR* bits) -> std::int16_t {
        store->put(target, x, y, w, h, lineBytes, bits);
        return Recorder::Put(x, y, w, h, lineBytes, bits);
    };
    ASSERT_EQ(s_.resize(source, 0, 0, 40, 64, 40, 64, put), 0);
    EXPECT_EQ(r.deliveries.size(), 4u);
    EXPECT_EQ(Read(target, 0, 0, 40, 64), store_test::Pattern(40, 64));
    EXPECT_EQ(s_.lock(source), nullptr);
    s_.quit(target);
}

// Targets wider than a 16-bit line length allows (3 x width > 32767) come in
// blocks side by side, each with a line length the contract can carry.
TEST_F(StoreTest, WideTargetsComeInBlocksSideBySide)
{
    const std::int16_t handle = MakePicture(100, 4);
    Recorder r(20000, 4);
    ASSERT_EQ(s_.resize(handle, 0, 0, 100, 4, 20000, 4, Recorder::Put), 0);
    EXPECT_TRUE(r.everyPixelOnce());
    ASSERT_GE(r.deliveries.size(), 2u);
    for (const auto& d : r.deliveries) {
        EXPECT_GT(d.lineBytes, 0);
        EXPECT_EQ(d.lineBytes, 3 * d.width);
    }
    // The same pixels as one narrow region scaled alone: column 15000 of
    // the target samples source column (15000.5) / 200 - 0.5 = 74.5025.
    BYTE a[3], b[3];
    store_test::PixelAt(74, 2, a);
    store_test::PixelAt(75, 2, b);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(r.pixel(15000, 2)[c], a[c] + 0.5025 * (b[c] - a[c]), 1.0);
    s_.quit(handle);
}

} // namespace
