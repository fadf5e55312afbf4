// The access library on pacs made byte by byte: where the levels lie, how
// the planes interleave, the chroma placement, the colour conversion, the
// turns, the scaled resolutions and every refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "outside/pcdlib/ycc_colour.h"
#include "tests/outside/pcdlib/pac_fixture.h"

namespace {

using namespace decode_test;
using namespace pac_test;

// A luma pattern that differs between levels, lines and pixels.
BYTE LumaPattern(int level, int x, int y) { return static_cast<BYTE>(x * 7 + y * 13 + level * 50 + (x * y) / 5); }

// Chroma stays neutral, so a decoded pixel has B = G = R = luma and a test can compare any channel
// with LumaPattern directly.
BYTE PatternFill(int level, int plane, int x, int y)
{
    return plane == 0 ? LumaPattern(level, x, y) : NeutralFill(level, plane, x, y);
}

// Each test gets its own temporary directory, and pacs share one default name unless a test needs
// another. The entries are called directly here, without loading the module.
class Pcdlib : public ::testing::Test {
protected:
    std::string write(const Bytes& pac, const std::string& name = "IMG0001.PCD") { return dir_.write(name, pac); }
    TempDir dir_;
};

TEST_F(Pcdlib, EachStoredLevelIsReadFromItsSectorsLinePairByLinePair)
{
    // With neutral chroma every channel is Y itself.
    const std::string path = write(MakePac(PatternFill));
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Picture picture;
        // Resolution numbers run one above the stored level: level 0 is resolution 1 (192x128),
        // level 2 is resolution 3 (768x512).
        ASSERT_EQ(LoadResolution(path, static_cast<std::int16_t>(level + 1), picture), PCD_OK);
        ASSERT_EQ(picture.width, pcd::kStoredLevels[level].width);
        ASSERT_EQ(picture.height, pcd::kStoredLevels[level].height);
        // Mismatches are counted and checked once per level, since a misplaced level would
        // otherwise report up to 393216 failures.
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const BYTE* p = picture.pixel(x, y);
                // The level term shifts the pattern by 50, so reading another level's sectors
                // shows up. Level 2 at (3, 4) gives 21 + 52 + 100 + 2 = 175.
                const BYTE want = LumaPattern(level, x, y);
                if (p[0] != want || p[1] != want || p[2] != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Pcdlib, GetSizeReportsEachResolutionBeforeAnyLoad)
{
    const std::string path = write(MakePac(NeutralFill));
    WORD handle = 0;
    ASSERT_EQ(PCDopen(path.c_str(), &handle), PCD_OK);
    // Zero is kept as the mark of no handle; a refused open stores it.
    EXPECT_GE(handle, 1);
    // Starting from -1 shows that left and top are really written as 0 and not just left alone.
    RECT rect{-1, -1, -1, -1};
    ASSERT_EQ(PCDgetSize(handle, &rect), PCD_OK);  // Base until told otherwise
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 768);
    EXPECT_EQ(rect.bottom, 512);
    const struct {
        std::int16_t resolution;
        std::int16_t width, height;
    } cases[] = {{1, 192, 128}, {2, 384, 256}, {3, 768, 512}, {4, 1536, 1024}, {5, 3072, 2048}};
    // Sizes 4 and 5 are reported although the pac holds only three levels; each resolution doubles
    // both sides of the one before.
    for (const auto& c : cases) {
        ASSERT_EQ(PCDsetResolution(handle, c.resolution), PCD_OK);
        ASSERT_EQ(PCDgetSize(handle, &rect), PCD_OK);
        EXPECT_EQ(rect.right, c.width) << c.resolution;
        EXPECT_EQ(rect.bottom, c.height) << c.resolution;
    }
    EXPECT_EQ(PCDclose(handle), PCD_OK);
}

TEST_F(Pcdlib, ChromaSamplesSitOnEvenPixelsAndAreAveragedBetween)
{
    // One raised C1 sample in Base at chroma (i, j); Y 100, else neutral.
    struct Case {
        int i, j;
    };
    // One sample inside the 384x256 chroma plane, then its first and its last, where neighbours
    // are missing on two sides.
    for (const Case c : {Case{10, 7}, Case{0, 0}, Case{383, 255}}) {
        SCOPED_TRACE("sample " + std::to_string(c.i) + "," + std::to_string(c.j));
        const std::string path = write(MakePac([&](int level, int plane, int x, int y) -> BYTE {
            if (plane == 0) return 100;
            // The raise is confined to Base, level 2, and 156 + 64 = 220 still fits a byte.
            if (plane == 1 && level == 2 && x == c.i && y == c.j) return 156 + 64;
            return NeutralFill(level, plane, x, y);
        }));
        Picture picture;
        ASSERT_EQ(LoadResolution(path, PCD_BASE, picture), PCD_OK);
        // Dividing by the luma gain 1.3584 puts the raise on the output scale: 64 * 2.2179 /
        // 1.3584 is about 104.5, so full is 204. That stays below 255, and clipping cannot hide an
        // error.
        const int full = 100 + static_cast<int>(std::lround(64 * 2.2179 / 1.3584));  // 204.5 -> 204 or 205
        auto blueAt = [&](int x, int y) { return static_cast<int>(picture.pixel(x, y)[0]); };
        EXPECT_NEAR(blueAt(2 * c.i, 2 * c.j), full, 1);
        const int cx = 2 * c.i, cy = 2 * c.j;
        // Half the raise one pixel away, a quarter diagonally; the last
        // column and line repeat the last sample in full.
        const bool lastX = c.i == 383, lastY = c.j == 255;
        // With full at 204 the half step is 152 and the diagonal quarter is 126. For sample 383
        // the pixel at 767 has no sample to its right, so it keeps the full 204.
        EXPECT_NEAR(blueAt(cx + 1, cy), lastX ? full : 100 + (full - 100) / 2.0, 1);
        EXPECT_NEAR(blueAt(cx, cy + 1), lastY ? full : 100 + (full - 100) / 2.0, 1);
        if (!lastX && !lastY) {
            EXPECT_NEAR(blueAt(cx + 1, cy + 1), 100 + (full - 100) / 4.0, 1);
        }
        // Two pixels away lies the next chroma sample, which is neutral, so the raise must not
        // reach it and the value is exactly 100. The guards skip neighbours outside the picture.
        if (cx >= 2) {
            EXPECT_EQ(blueAt(cx - 2, cy), 100);
        }
        if (cx + 2 < 768) {
            EXPECT_EQ(blueAt(cx + 2, cy), 100);
        }
        if (cy >= 2) {
            EXPECT_EQ(blueAt(cx, cy - 2), 100);
        }
        // Green moves against blue; red stays.
        EXPECT_LT(picture.pixel(cx, cy)[1], 100);
        // Red depends on luma and C2 alone, and C2 is neutral here.
        EXPECT_EQ(picture.pixel(cx, cy)[2], 100);
    }
}

TEST(PcdColour, ConversionFollowsThePublishedFormulaScaledToTheLumaRange)
{
    const pcd::YccTables& tables = pcd::Ycc();
    int worst = 0;
    // Steps of 5 reach both 0 and 255, giving 52 values per component and 140608 combinations in
    // all.
    for (int y = 0; y < 256; y += 5)
        for (int c1 = 0; c1 < 256; c1 += 5)
            for (int c2 = 0; c2 < 256; c2 += 5) {
                const double l = 1.3584 * y, b = l + 2.2179 * (c1 - 156), r = l + 1.8215 * (c2 - 137);
                // Green is what remains of luma once the blue and red differences are taken out by
                // weight.
                const double g = l - 0.194 * (b - l) - 0.509 * (r - l);
                // The division by 1.3584 maps luma 255 to output 255, so neutral colours come out
                // as their own luma.
                const double want[3] = {b / 1.3584, g / 1.3584, r / 1.3584};
                BYTE got[3];
                pcd::YccToBgr(tables, static_cast<BYTE>(y), static_cast<BYTE>(c1), static_cast<BYTE>(c2), got);
                for (int ch = 0; ch < 3; ++ch) {
                    // The formula leaves the byte range for strong chroma, so the expected value
                    // is clipped before comparing.
                    const double clipped = std::clamp(want[ch], 0.0, 255.0);
                    // The difference is rounded up, so 0.4 counts as 1 and 1.2 as 2; taking off
                    // 1e-9 keeps floating-point noise on an exact 1 from counting as 2.
                    worst = std::max(worst, static_cast<int>(std::ceil(std::abs(got[ch] - clipped) - 1e-9)));
                }
            }
    EXPECT_LE(worst, 1);
    // Fixed points: black, white, and neutral grey stay exact.
    struct Case {
        BYTE y, c1, c2, b, g, r;
    };
    // The last two cases drive blue and red past the ends of the range, while green stays inside:
    // for all 255 it is 255 - 152.0 / 1.3584, about 143.
    for (const Case c : {Case{0, 156, 137, 0, 0, 0}, Case{255, 156, 137, 255, 255, 255}, Case{77, 156, 137, 77, 77, 77},
                         Case{255, 255, 255, 255, 143, 255}, Case{0, 0, 0, 0, 143, 0}}) {
        BYTE got[3];
        pcd::YccToBgr(tables, c.y, c.c1, c.c2, got);
        EXPECT_EQ(got[0], c.b);
        EXPECT_NEAR(got[1], c.g, 1);
        EXPECT_EQ(got[2], c.r);
    }
}

TEST_F(Pcdlib, AttributesTurnThePictureUpright)
{
    // Stored Base/16: a bright top-left pixel and a mid-grey top-right pixel.
    auto fill = [](int level, int plane, int x, int y) -> BYTE {
        // Two different marks on the top row tell a turn from a mirror image, which a single mark
        // could not always do. The second follows the width of the level, so it is in the last
        // column of each.
        if (plane != 0) return NeutralFill(level, plane, x, y);
        if (y == 0 && x == 0) return 250;
        if (y == 0 && x == pcd::kStoredLevels[level].width - 1) return 150;
        return 20;
    };
    // The expected positions are those after the turn. With attribute 1 the stored 192x128 becomes
    // 128x192: the stored top-left pixel goes to the bottom-left (0, 191) and the top-right one to
    // (0, 0).
    struct Case {
        int attributes;
        int width, height;
        int brightX, brightY, greyX, greyY;
    } cases[] = {
        {0, 192, 128, 0, 0, 191, 0},
        {1, 128, 192, 0, 191, 0, 0},      // a quarter turn anticlockwise
        {2, 192, 128, 191, 127, 0, 127},  // half a turn
        {3, 128, 192, 127, 0, 127, 191},  // a quarter turn clockwise
        {0xFC, 192, 128, 0, 0, 191, 0},   // only the low two bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("attributes " + std::to_string(c.attributes));
        const std::string path = write(MakePac(fill, c.attributes));
        WORD handle = 0;
        ASSERT_EQ(PCDopen(path.c_str(), &handle), PCD_OK);
        ASSERT_EQ(PCDsetResolution(handle, PCD_BASE16), PCD_OK);
        RECT rect{};
        // The size must already be the turned one before any load, since callers lay out by it.
        ASSERT_EQ(PCDgetSize(handle, &rect), PCD_OK);
        EXPECT_EQ(rect.right, c.width);
        EXPECT_EQ(rect.bottom, c.height);
        ASSERT_EQ(PCDclose(handle), PCD_OK);
        Picture picture;
        ASSERT_EQ(LoadResolution(path, PCD_BASE16, picture), PCD_OK);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.pixel(c.brightX, c.brightY)[1], 250);
        EXPECT_EQ(picture.pixel(c.greyX, c.greyY)[1], 150);
        int bright = 0;
        // Starting at 1 in steps of 3 visits the green bytes. Exactly one bright pixel means the
        // turn neither repeated nor smeared the mark.
        for (std::size_t i = 1; i < picture.bgr.size(); i += 3) bright += picture.bgr[i] == 250;
        EXPECT_EQ(bright, 1);
    }
}

TEST_F(Pcdlib, LargerResolutionsAreBaseScaledUp)
{
    const std::string path = write(MakePac(PatternFill));
    Picture base, doubled, quadrupled;
    ASSERT_EQ(LoadResolution(path, PCD_BASE, base), PCD_OK);
    ASSERT_EQ(LoadResolution(path, PCD_4BASE, doubled), PCD_OK);
    ASSERT_EQ(LoadResolution(path, PCD_16BASE, quadrupled), PCD_OK);
    ASSERT_EQ(doubled.width, 1536);
    ASSERT_EQ(doubled.height, 1024);
    ASSERT_EQ(quadrupled.width, 3072);
    ASSERT_EQ(quadrupled.height, 2048);
    int wrong = 0;
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            // One channel is enough, as neutral chroma makes the three equal.
            const BYTE v = base.pixel(x, y)[0];
            // Base pixels survive unchanged at every second position of the doubled picture and
            // every fourth of the quadrupled one; only the pixels between are computed.
            wrong += doubled.pixel(2 * x, 2 * y)[0] != v;
            wrong += quadrupled.pixel(4 * x, 4 * y)[0] != v;
        }
    EXPECT_EQ(wrong, 0);
    // Between two Base pixels lies their mean (rounded up).
    const int a = base.pixel(10, 20)[0], b = base.pixel(11, 20)[0];
    EXPECT_EQ(doubled.pixel(21, 40)[0], (a + b + 1) / 2);
}

TEST_F(Pcdlib, BadFilesAndArgumentsAreRefused)
{
    const Bytes good = MakePac(NeutralFill);
    Bytes noSignature = good;
    noSignature[pcd::kSignatureOffset] = 'X';
    // The short file ends just before the attribute byte, and the unsigned one differs from a good
    // pac in a single byte.
    const struct {
        const char* name;
        Bytes bytes;
        std::int16_t open;
    } files[] = {
        {"EMPTY.PCD", {}, PCD_ERR_NOT_PAC},
        {"SHORT.PCD", Bytes(good.begin(), good.begin() + pcd::kAttributeOffset), PCD_ERR_NOT_PAC},
        {"NOSIG.PCD", noSignature, PCD_ERR_NOT_PAC},
        {"JPEG.PCD", Bytes{0xFF, 0xD8, 0xFF, 0xE0}, PCD_ERR_NOT_PAC},
    };
    for (const auto& f : files) {
        // The 77 is there to be overwritten: a refused open must store 0, so that a caller
        // ignoring the result holds no usable number.
        WORD handle = 77;
        EXPECT_EQ(PCDopen(write(f.bytes, f.name).c_str(), &handle), f.open) << f.name;
        EXPECT_EQ(handle, 0) << f.name;
    }
    WORD handle = 77;
    // A file that cannot be opened has its own code, distinct from one that opens but is no pac.
    EXPECT_EQ(PCDopen((dir_.path().string() + "/MISSING.PCD").c_str(), &handle), PCD_ERR_OPEN);
    EXPECT_EQ(PCDopen(nullptr, &handle), PCD_ERR_ARGUMENT);

    // A live handle is needed here, so that each refusal below is about the argument; the close
    // after them shows the handle survives.
    ASSERT_EQ(PCDopen(write(good).c_str(), &handle), PCD_OK);
    RECT rect{};
    HGLOBAL dib = 0;
    // The values just outside the valid range 1 to 5, and a negative one.
    for (std::int16_t r : {0, 6, -1}) EXPECT_EQ(PCDsetResolution(handle, r), PCD_ERR_ARGUMENT) << r;
    for (std::int16_t f : {0, 1, 3}) EXPECT_EQ(PCDsetFormat(handle, f), PCD_ERR_ARGUMENT) << f;
    EXPECT_EQ(PCDgetSize(handle, nullptr), PCD_ERR_ARGUMENT);
    EXPECT_EQ(PCDloadImage(handle, 0, 0, nullptr), PCD_ERR_ARGUMENT);
    ASSERT_EQ(PCDclose(handle), PCD_OK);
    // A closed or never opened handle.
    for (WORD bad : {handle, WORD{0}, WORD{kPcdMaxOpen + 1}, WORD{0xFFFF}}) {
        // The handle is judged first in every entry, even when the other arguments are good.
        EXPECT_EQ(PCDsetResolution(bad, PCD_BASE), PCD_ERR_HANDLE);
        EXPECT_EQ(PCDgetSize(bad, &rect), PCD_ERR_HANDLE);
        EXPECT_EQ(PCDsetFormat(bad, PCD_FORMAT_RGB24), PCD_ERR_HANDLE);
        // A stale value shows that a failed load clears the result to 0.
        dib = 5;
        EXPECT_EQ(PCDloadImage(bad, 0, 0, &dib), PCD_ERR_HANDLE);
        EXPECT_EQ(dib, 0);
        EXPECT_EQ(PCDclose(bad), PCD_ERR_HANDLE);
    }
    EXPECT_EQ(PCDfreePalette(0), PCD_OK);
}

TEST_F(Pcdlib, ATruncatedPacGivesTheLevelsItHoldsWhole)
{
    // Cut one byte short of the end of Base: Base/16 and Base/4 still load.
    const std::size_t baseEnd = 96 * pcd::kSectorBytes + 768 * 512 * 3 / 2;
    // Base starts at sector 96 and takes 589824 bytes: one luma byte per pixel and half as much
    // again for the two chroma planes.
    const std::string path = write(MakePac(PatternFill, 0, baseEnd - 1));
    Picture picture;
    EXPECT_EQ(LoadResolution(path, PCD_BASE16, picture), PCD_OK);
    EXPECT_EQ(LoadResolution(path, PCD_BASE4, picture), PCD_OK);
    // Taken after the successful loads, whose DIBs are already freed, so the count covers only the
    // failing ones.
    const std::size_t before = ts::kernel::GlobalBlockCount();
    // The two larger resolutions are scaled from Base, so they fail along with it.
    for (std::int16_t r : {PCD_BASE, PCD_4BASE, PCD_16BASE}) {
        WORD handle = 0;
        // Opening still succeeds; the missing data is reported only when the image is loaded.
        ASSERT_EQ(PCDopen(path.c_str(), &handle), PCD_OK);
        ASSERT_EQ(PCDsetResolution(handle, r), PCD_OK);
        HGLOBAL dib = 9;
        EXPECT_EQ(PCDloadImage(handle, 0, 0, &dib), PCD_ERR_NO_IMAGE) << r;
        EXPECT_EQ(dib, 0);
        EXPECT_EQ(PCDclose(handle), PCD_OK);
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), before);
    // Exactly whole is enough.
    EXPECT_EQ(LoadResolution(write(MakePac(PatternFill, 0, baseEnd), "WHOLE.PCD"), PCD_BASE, picture), PCD_OK);
}

TEST_F(Pcdlib, OpenHandlesAreLimitedAndReused)
{
    const std::string path = write(MakePac(NeutralFill));
    std::vector<WORD> handles(kPcdMaxOpen);
    // Opening the same file repeatedly is allowed, and each open takes up one of the kPcdMaxOpen
    // places.
    for (WORD& h : handles) ASSERT_EQ(PCDopen(path.c_str(), &h), PCD_OK);
    WORD extra = 77;
    // A full table is reported as a handle error, and the number is cleared as for other refusals.
    EXPECT_EQ(PCDopen(path.c_str(), &extra), PCD_ERR_HANDLE);
    EXPECT_EQ(extra, 0);
    // Each handle keeps its own resolution.
    ASSERT_EQ(PCDsetResolution(handles[2], PCD_BASE16), PCD_OK);
    RECT rect{};
    ASSERT_EQ(PCDgetSize(handles[3], &rect), PCD_OK);
    EXPECT_EQ(rect.right, 768);
    ASSERT_EQ(PCDclose(handles[2]), PCD_OK);
    ASSERT_EQ(PCDopen(path.c_str(), &extra), PCD_OK);
    // Only the place just closed is free, so the new open has to get that number.
    EXPECT_EQ(extra, handles[2]);
    ASSERT_EQ(PCDgetSize(extra, &rect), PCD_OK);
    EXPECT_EQ(rect.right, 768);  // a fresh open starts at Base again
    // The reopened handle goes back into the list so that the loop closes every one exactly once.
    handles[2] = extra;
    for (WORD h : handles) EXPECT_EQ(PCDclose(h), PCD_OK);
}

TEST_F(Pcdlib, NoMemoryForTheDibIsReportedAndLeaksNothing)
{
    const std::string path = write(MakePac(NeutralFill));
    const std::size_t before = ts::kernel::GlobalBlockCount();
    // The Base/16 DIB takes 40 + 576 * 128 = 73768 bytes, far above this limit, so its allocation
    // fails.
    ts::kernel::SetGlobalMemoryLimit(1000);
    Picture picture;
    EXPECT_EQ(LoadResolution(path, PCD_BASE16, picture), PCD_ERR_MEMORY);
    // Zero lifts the limit again; left in place, it would make the last load and later tests in
    // the process fail.
    ts::kernel::SetGlobalMemoryLimit(0);
    // LoadResolution closes the handle on failure too, so the count must be back where it began.
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), before);
    EXPECT_EQ(LoadResolution(path, PCD_BASE16, picture), PCD_OK);
}

} // namespace
