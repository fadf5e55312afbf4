// Handles, locking and block transfer of the image store: sizes it refuses,
// handles it turns away, blocks clipped to the picture, reads past the edges.
#include <cstring>

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "tests/viewer/app/imgstore/store_fixture.h"

namespace {

using store_test::Bytes;
using store_test::Pattern;
using store_test::StoreTest;

// Handles are given in turn: a freed handle is not given again until the
// others have been, so a stale one is refused rather than naming a new picture.
TEST_F(StoreTest, HandlesAreGivenInTurnAndAFreedOneIsNotReusedAtOnce)
{
    const std::int16_t a = s_.init(10, 10), b = s_.init(20, 5), c = s_.init(1, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(s_.quit(b), 0);
    EXPECT_EQ(s_.quit(b), IMAGE_BAD_ARGUMENT);  // already gone
    const std::int16_t d = s_.init(3, 3);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(s_.lock(b), nullptr);
    EXPECT_EQ(s_.quit(-1), IMAGE_BAD_ARGUMENT);  // the viewer frees -1 at exit
    EXPECT_EQ(s_.count(), 3);
    for (std::int16_t h : {a, c, d}) EXPECT_EQ(s_.quit(h), 0);
    EXPECT_EQ(s_.count(), 0);
}

// When the last user frees the library, its pictures go with it.
TEST_F(StoreTest, FreeingTheLibraryFreesItsPictures)
{
    const std::size_t blocks = ts::kernel::GlobalBlockCount();
    s_.init(300, 300);
    s_.init(5, 5);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks + 2);
    FreeLibrary(lib_);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    lib_ = 0;
    SetUp();
    EXPECT_EQ(s_.count(), 0);
    EXPECT_EQ(s_.init(1, 1), 0);
    s_.quit(0);
}

TEST_F(StoreTest, SizesOutsideTheContractGiveMinusOne)
{
    const struct {
        std::int16_t w, h;
    } bad[] = {{0, 10}, {10, 0}, {-1, 10}, {10, -32768}, {0, 0}};
    for (const auto& s : bad) EXPECT_EQ(s_.init(s.w, s.h), -1) << s.w << " x " << s.h;
    EXPECT_EQ(s_.count(), 0);
}

TEST_F(StoreTest, ShortMemoryGivesMinusOne)
{
    ts::kernel::SetGlobalMemoryLimit(100000);
    EXPECT_EQ(s_.init(200, 200), -1);  // 120,000 bytes
    const std::int16_t small = s_.init(100, 100);
    EXPECT_GE(small, 0);
    s_.quit(small);
}

// Every entry turns away a handle that names no picture: never made, out of
// the 16-bit range's use, or freed (a crop handed over after its owner quit).
TEST_F(StoreTest, EveryEntryRefusesHandlesOfNoPicture)
{
    const std::int16_t gone = s_.init(8, 8);
    s_.quit(gone);
    BYTE buffer[3 * 8 * 8] = {};
    for (std::int16_t h : {gone, std::int16_t{-1}, std::int16_t{-300}, std::int16_t{5}, std::int16_t{32767}}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(s_.lock(h), nullptr);
        EXPECT_EQ(s_.unlock(h), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(s_.put(h, 0, 0, 8, 8, 24, buffer), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(s_.get(h, 0, 0, 8, 8, 24, buffer), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(s_.edit(h, IMAGE_ROTATE_LEFT), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(s_.resize(h, 0, 0, 8, 8, 4, 4, store_test::Recorder::Put), IMAGE_BAD_ARGUMENT);
    }
}

// A picture far above 64 KiB, put in strips like a decoder delivers it and
// read back both through Get and through the locked address.
TEST_F(StoreTest, LargePictureRoundTripsThroughStripsAndTheLockedAddress)
{
    constexpr int w = 701, h = 333;  // 3 x 701 is not a multiple of 4
    const std::int16_t handle = s_.init(w, h);
    ASSERT_GE(handle, 0);
    const Bytes picture = Pattern(w, h);
    for (int y = 0; y < h; y += 16) {
        const int n = std::min(16, h - y);
        ASSERT_EQ(s_.put(handle, 0, static_cast<std::int16_t>(y), w, static_cast<std::int16_t>(n), 3 * w,
                         const_cast<BYTE*>(&picture[static_cast<std::size_t>(y) * w * 3])),
                  0);
    }
    EXPECT_EQ(Read(handle, 0, 0, w, h), picture);

    BYTE* bits = s_.lock(handle);
    ASSERT_NE(bits, nullptr);
    EXPECT_GE(GlobalSize(GlobalHandle(bits)), static_cast<DWORD>(ImageLineBytes(w) * h));
    for (int y : {0, 1, 200, h - 1})
        EXPECT_EQ(std::memcmp(bits + y * ImageLineBytes(w), &picture[static_cast<std::size_t>(y) * w * 3], 3 * w), 0)
            << "line " << y;
    EXPECT_EQ(s_.unlock(handle), 0);
    s_.quit(handle);
}

// Blocks partly outside store only their inside part; blocks with no pixel
// inside, or malformed ones, are refused and change nothing.
TEST_F(StoreTest, PutStoresOnlyTheInsideOfABlock)
{
    constexpr int w = 6, h = 4;
    const struct {
        int x, y, bw, bh, lineBytes;
        bool stored;
    } cases[] = {
        {-2, -1, 4, 3, 12, true},  // over the top-left corner
        {4, 2, 5, 5, 15, true},    // past the right and bottom edges
        {0, 0, 6, 4, 20, true},    // padded lines
        {6, 0, 2, 2, 6, false},    // right of the picture
        {0, 4, 2, 2, 6, false},    // below it
        {-3, 0, 3, 2, 9, false},   // left of it
        {0, 0, 4, 2, 11, false},   // lines shorter than 3 x width
        {0, 0, 0, 2, 6, false},    // no width
        {0, 0, 2, -1, 6, false},   // negative height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.bw << "x" << c.bh << " / " << c.lineBytes);
        const std::int16_t handle = s_.init(w, h);
        // The block's pixels: the PixelAt colours of the picture positions
        // they land on, so the result must equal Pattern where stored.
        Bytes block(static_cast<std::size_t>(std::max(c.lineBytes, 1)) * std::max(c.bh, 1), 0x5A);
        for (int j = 0; j < c.bh; ++j)
            for (int i = 0; i < c.bw && c.lineBytes >= 3 * c.bw; ++i)
                store_test::PixelAt(c.x + i, c.y + j, &block[static_cast<std::size_t>(j) * c.lineBytes + i * 3]);
        EXPECT_EQ(s_.put(handle, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                         static_cast<std::int16_t>(c.bw), static_cast<std::int16_t>(c.bh),
                         static_cast<std::int16_t>(c.lineBytes), block.data()),
                  c.stored ? 0 : IMAGE_BAD_ARGUMENT);
        const Bytes got = Read(handle, 0, 0, w, h);
        const Bytes all = Pattern(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inBlock = c.stored && x >= c.x && x < c.x + c.bw && y >= c.y && y < c.y + c.bh;
                const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 3;
                const Bytes want = inBlock ? Bytes(all.begin() + at, all.begin() + at + 3) : Bytes{0, 0, 0};
                EXPECT_EQ(Bytes(got.begin() + at, got.begin() + at + 3), want) << "at " << x << "," << y;
            }
        EXPECT_EQ(s_.put(handle, 0, 0, 1, 1, 3, nullptr), IMAGE_BAD_ARGUMENT);
        s_.quit(handle);
    }
}

// Encoders fetch whole blocks past the right and bottom edges: those pixels
// repeat the edge, and nothing outside the caller's block is written.
TEST_F(StoreTest, GetRepeatsTheEdgesPastThePicture)
{
    const std::int16_t handle = MakePicture(5, 3);
    constexpr int bw = 8, bh = 6, lineBytes = 3 * bw + 2;
    Bytes block(static_cast<std::size_t>(lineBytes) * bh + 7, 0xEE);
    ASSERT_EQ(s_.get(handle, -1, 1, bw, bh, lineBytes, block.data()), 0);
    for (int j = 0; j < bh; ++j) {
        for (int i = 0; i < bw; ++i) {
            BYTE want[3];
            store_test::PixelAt(std::clamp(i - 1, 0, 4), std::clamp(j + 1, 0, 2), want);
            EXPECT_EQ(std::memcmp(&block[static_cast<std::size_t>(j) * lineBytes + i * 3], want, 3), 0)
                << i << "," << j;
        }
        EXPECT_EQ(block[static_cast<std::size_t>(j) * lineBytes + 3 * bw], 0xEE);  // line padding untouched
    }
    for (std::size_t k = static_cast<std::size_t>(lineBytes) * bh; k < block.size(); ++k) EXPECT_EQ(block[k], 0xEE);

    // No pixel inside: refused, buffer untouched.
    Bytes untouched(24, 0xEE);
    EXPECT_EQ(s_.get(handle, 5, 0, 2, 2, 6, untouched.data()), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(s_.get(handle, 0, -2, 2, 2, 6, untouched.data()), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(untouched, Bytes(24, 0xEE));
    s_.quit(handle);
}

TEST_F(StoreTest, LockKeepsOneAddressAndUnlockDoesNotFree)
{
    const std::int16_t handle = MakePicture(4, 4);
    BYTE* first = s_.lock(handle);
    BYTE* second = s_.lock(handle);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(s_.unlock(handle), 0);
    EXPECT_EQ(s_.unlock(handle), 0);
    EXPECT_EQ(s_.unlock(handle), 0);  // more unlocks than locks are harmless
    EXPECT_EQ(s_.lock(handle), first);
    EXPECT_EQ(Read(handle, 0, 0, 4, 4), Pattern(4, 4));
    s_.quit(handle);
}

} // namespace
