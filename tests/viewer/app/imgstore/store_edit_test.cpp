// Mirrors and quarter turns of ImageEdit: where every pixel goes, the swapped
// size, the address that stays, and a failed turn that leaves the picture.
#include "platform/kernel/memory.h"
#include "tests/viewer/app/imgstore/store_fixture.h"

namespace {

using store_test::Bytes;
using store_test::StoreTest;

TEST_F(StoreTest, EditMovesEveryPixelWhereTheTypeSays)
{
    constexpr int W = 5, H = 3;
    // For each type: the size after it and where the old pixel (x, y) is found.
    const struct {
        std::int16_t type;
        int w, h;
        int (*nx)(int x, int y);
        int (*ny)(int x, int y);
    } cases[] = {
        {IMAGE_MIRROR_X, W, H, [](int x, int) { return W - 1 - x; }, [](int, int y) { return y; }},
        {IMAGE_MIRROR_Y, W, H, [](int x, int) { return x; }, [](int, int y) { return H - 1 - y; }},
        {IMAGE_ROTATE_LEFT, H, W, [](int, int y) { return y; }, [](int x, int) { return W - 1 - x; }},
        {IMAGE_ROTATE_RIGHT, H, W, [](int, int y) { return H - 1 - y; }, [](int x, int) { return x; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::int16_t handle = MakePicture(W, H);
        BYTE* before = s_.lock(handle);
        ASSERT_EQ(s_.edit(handle, c.type), 0);
        EXPECT_EQ(s_.lock(handle), before);
        const Bytes got = Read(handle, 0, 0, c.w, c.h);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                BYTE want[3];
                store_test::PixelAt(x, y, want);
                const std::size_t at = (static_cast<std::size_t>(c.ny(x, y)) * c.w + c.nx(x, y)) * 3;
                EXPECT_EQ(Bytes(got.begin() + at, got.begin() + at + 3), Bytes(want, want + 3)) << x << "," << y;
            }
        // The new size bounds the picture: one column past it is outside.
        BYTE pixel[3];
        EXPECT_EQ(s_.get(handle, static_cast<std::int16_t>(c.w), 0, 1, 1, 3, pixel), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(s_.get(handle, 0, static_cast<std::int16_t>(c.h), 1, 1, 3, pixel), IMAGE_BAD_ARGUMENT);
        s_.unlock(handle);
        s_.unlock(handle);
        s_.quit(handle);
    }
}

// Sizes whose lines pad differently in each orientation, turned four times
// each way and mirrored twice: back where they started.
TEST_F(StoreTest, FourTurnsAndTwoMirrorsGiveThePictureBack)
{
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {1, 7}, {7, 1}, {33, 70}, {301, 129}};
    for (const auto& sz : sizes) {
        SCOPED_TRACE(testing::Message() << sz.w << " x " << sz.h);
        const std::int16_t handle = MakePicture(sz.w, sz.h);
        for (std::int16_t type : {IMAGE_ROTATE_LEFT, IMAGE_ROTATE_RIGHT, IMAGE_MIRROR_X, IMAGE_MIRROR_Y}) {
            const int times = type >= IMAGE_ROTATE_LEFT ? 4 : 2;
            for (int i = 0; i < times; ++i) ASSERT_EQ(s_.edit(handle, type), 0);
            EXPECT_EQ(Read(handle, 0, 0, sz.w, sz.h), store_test::Pattern(sz.w, sz.h)) << "type " << type;
        }
        // Left then right is the identity too.
        ASSERT_EQ(s_.edit(handle, IMAGE_ROTATE_LEFT), 0);
        ASSERT_EQ(s_.edit(handle, IMAGE_ROTATE_RIGHT), 0);
        EXPECT_EQ(Read(handle, 0, 0, sz.w, sz.h), store_test::Pattern(sz.w, sz.h));
        s_.quit(handle);
    }
}

TEST_F(StoreTest, UnknownEditTypesAreRefused)
{
    const std::int16_t handle = MakePicture(4, 2);
    for (std::int16_t type : {std::int16_t{-1}, std::int16_t{4}, std::int16_t{100}})
        EXPECT_EQ(s_.edit(handle, type), IMAGE_BAD_ARGUMENT) << type;
    EXPECT_EQ(Read(handle, 0, 0, 4, 2), store_test::Pattern(4, 2));
    s_.quit(handle);
}

TEST_F(StoreTest, ATurnWithoutWorkingMemoryReportsItAndKeepsThePicture)
{
    const std::int16_t handle = MakePicture(200, 100);  // 60,000 bytes
    ts::kernel::SetGlobalMemoryLimit(100000);
    EXPECT_EQ(s_.edit(handle, IMAGE_ROTATE_RIGHT), DEC_NO_MEMORY);
    // Mirrors need no working block.
    EXPECT_EQ(s_.edit(handle, IMAGE_MIRROR_X), 0);
    EXPECT_EQ(s_.edit(handle, IMAGE_MIRROR_X), 0);
    ts::kernel::SetGlobalMemoryLimit(0);
    EXPECT_EQ(Read(handle, 0, 0, 200, 100), store_test::Pattern(200, 100));
    s_.quit(handle);
}

} // namespace
