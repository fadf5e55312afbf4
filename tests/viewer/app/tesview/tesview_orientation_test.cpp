// The Exif orientation of a JPEG file, read within its bounds, and the
// blocks of a stored picture turned into the upright one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/viewer/app/tesview/exif_fixture.h"
#include "viewer/app/tesview/exif_orientation.h"
#include "viewer/app/tesview/upright_blocks.h"

namespace {

using namespace tesview;
using namespace viewer_test;
using Bytes = std::vector<std::uint8_t>;

// SOI, a JFIF APP0, then whatever the case puts before the frame header.
Bytes Jpeg(const Bytes& before, const Bytes& after = {})
{
    // The APP0 length of 16 counts its own two bytes and the 14 after them, so a reader that steps
    // by it lands exactly on the first byte of `before`.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    b.insert(b.end(), before.begin(), before.end());
    // A frame header for an 8 x 8 picture with one component; its length of 11 again includes the
    // length bytes. Whatever comes in `after` therefore lies behind the frame, where an Exif block
    // must no longer count.
    Bytes frame = {0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0};
    b.insert(b.end(), frame.begin(), frame.end());
    b.insert(b.end(), after.begin(), after.end());
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ExifOrientation, EachValueInEitherByteOrder)
{
    for (int o = 1; o <= 8; ++o)
        for (bool big : {false, true}) {
            SCOPED_TRACE(testing::Message() << "orientation " << o << (big ? " MM" : " II"));
            EXPECT_EQ(JpegOrientation(Jpeg(OrientationSegment(o, big))), o);
        }
}

TEST(ExifOrientation, TheTagAmongOthersAndAfterOtherSegments)
{
    // Each entry is tag, type, count and value. 274 is the orientation tag, here a single short
    // (type 3) of value 6, placed third so that the reader has to pass over other entries first.
    Bytes tiff = ExifTiff(true, {{271, 2, 6, 200}, {272, 2, 8, 300}, {274, 3, 1, 6}, {282, 5, 1, 400}});
    Bytes comment = {0xFF, 0xFE, 0, 5, 'a', 'b', 'c'};
    // The length of 8 covers itself and the six letters. The search has to go on past this APP1 to
    // the Exif one behind it.
    Bytes xmp = {0xFF, 0xE1, 0, 8, 'h', 't', 't', 'p', ':', '/'}; // an APP1 that is no Exif block
    EXPECT_EQ(JpegOrientation(Jpeg(Join({comment, xmp, ExifSegment(tiff)}))), 6);
    // Fill bytes before a marker are allowed.
    EXPECT_EQ(JpegOrientation(Jpeg(Join({{0xFF, 0xFF}, OrientationSegment(8)}))), 8);
}

TEST(ExifOrientation, DamagedOrHostileBlocksGiveTheStoredOrientation)
{
    // Each damaged block starts from a well-formed one and changes only the bytes its case is
    // about.
    Bytes good = OrientationSegment(6);
    Bytes shortSegment = good;
    // Bytes 2 and 3 are the segment's length, high byte first, so this raises the low byte.
    shortSegment[3] = static_cast<std::uint8_t>(shortSegment[3] + 40); // longer than the file
    Bytes hugeCount = ExifSegment(ExifTiff(false, {}));
    // The TIFF block begins at byte 10, after the marker (2), the length (2) and the Exif name
    // with its two zeros (6). Within it come the byte order at 0, the number 42 at 2, the
    // directory's offset at 4 and, here, the entry count at 8.
    hugeCount[10 + 8] = 0xFF; // 65535 entries in a block of a few bytes
    hugeCount[10 + 9] = 0xFF;
    Bytes farDirectory = ExifSegment(ExifTiff(false, {{274, 3, 1, 6}}));
    farDirectory[10 + 4] = 0xF0; // the directory 0x7FFFFFF0 bytes in
    farDirectory[10 + 7] = 0x7F;
    Bytes badOrder = good;
    badOrder[10] = 'X';
    Bytes notFortyTwo = good;
    notFortyTwo[12] = 43;
    struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"no SOI", Bytes(good.begin(), good.end())},
        {"empty", {}},
        {"SOI only", {0xFF, 0xD8}},
        {"no Exif block", Jpeg({})},
        {"the block after the frame", Jpeg({}, good)},
        {"a value of 0", Jpeg(OrientationSegment(0))},
        {"a value of 9", Jpeg(OrientationSegment(9))},
        {"a value of 65535", Jpeg(OrientationSegment(65535))},
        {"a long instead of a short", Jpeg(ExifSegment(ExifTiff(false, {{274, 4, 1, 6}})))},
        {"two values", Jpeg(ExifSegment(ExifTiff(false, {{274, 3, 2, 6}})))},
        {"a segment longer than the file", Join({{0xFF, 0xD8}, shortSegment})},
        {"65535 entries", Jpeg(hugeCount)},
        {"a directory beyond the block", Jpeg(farDirectory)},
        {"no byte order", Jpeg(badOrder)},
        {"no TIFF signature", Jpeg(notFortyTwo)},
        {"a segment length below 2", Join({{0xFF, 0xD8, 0xFF, 0xE1, 0, 1}, good})},
        {"Exif cut short", Join({{0xFF, 0xD8}, Bytes(good.begin(), good.begin() + 14)})},
        {"a block of nothing but the name", Jpeg({0xFF, 0xE1, 0, 8, 'E', 'x', 'i', 'f', 0, 0})},
        {"bytes that are no marker", Join({{0xFF, 0xD8, 0x12, 0x34}, good})},
    };
    for (const auto& c : cases) EXPECT_EQ(JpegOrientation(c.file), kOrientationAsStored) << c.what;
}

TEST(ExifOrientation, EveryTruncationOfAFileIsHarmless)
{
    Bytes file = Jpeg(OrientationSegment(3, true));
    // A cut behind the Exif block still gives 3 and an earlier one falls back to 1, so both are
    // accepted; n = 0 passes an empty span.
    for (std::size_t n = 0; n < file.size(); ++n) {
        int o = JpegOrientation(std::span(file.data(), n));
        EXPECT_TRUE(o == 1 || o == 3) << n;
    }
}

TEST(UprightBlocks, BlocksPutTogetherGiveTheUprightPicture)
{
    // Unequal sides show up a missed swap, and neither is a multiple of the 3 x 2 block: the last
    // column of blocks is 1 wide and the last row 1 high.
    const int w = 7, h = 5;
    // With x below 16 each pixel gets its own value, at most 16 * 4 + 6 = 70, so a byte also has
    // room for the channel number added below.
    auto stored = [](int x, int y) { return static_cast<std::uint8_t>(16 * y + x); };
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const bool swapped = SwapsSides(o);
        EXPECT_EQ(swapped, o >= 5);
        const int uw = swapped ? h : w, uh = swapped ? w : h;
        // No stored value is -1, so a place that no block fills fails the comparison at the end.
        std::vector<int> upright(static_cast<std::size_t>(uw) * uh, -1);
        // The picture comes in blocks of 3 x 2 (clipped at the edges), as a
        // decoder delivers bands split into blocks.
        for (int by = 0; by < h; by += 2)
            for (int bx = 0; bx < w; bx += 3) {
                PixelRect b{bx, by, std::min(3, w - bx), std::min(2, h - by)};
                // A full block has lines of 11 bytes for 9 bytes of pixels; taking the line length
                // from the width would read the wrong pixels from the second line on.
                const int lineBytes = 3 * b.width + 2; // padded lines
                Bytes bits(static_cast<std::size_t>(lineBytes) * b.height);
                for (int j = 0; j < b.height; ++j)
                    for (int i = 0; i < b.width; ++i)
                        for (int c = 0; c < 3; ++c)
                            bits[j * lineBytes + 3 * i + c] = static_cast<std::uint8_t>(stored(bx + i, by + j) + c);
                PixelRect u = UprightRect(o, b, w, h);
                Bytes out(static_cast<std::size_t>(3) * u.width * u.height);
                // The input lines are padded but the output lines are packed, so the two line
                // lengths differ, and for turned blocks the width does too.
                TurnBlock(o, bits.data(), lineBytes, b.width, b.height, out.data(), 3 * u.width);
                for (int j = 0; j < u.height; ++j)
                    for (int i = 0; i < u.width; ++i) {
                        const std::uint8_t* p = &out[3 * (j * u.width + i)];
                        // The channels were stored as v, v + 1, v + 2; this fails if a turn
                        // reverses the bytes within a pixel.
                        EXPECT_EQ(p[1], p[0] + 1);
                        EXPECT_EQ(p[2], p[0] + 2);
                        upright[(u.y + j) * uw + u.x + i] = p[0];
                    }
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // UprightPoint has to agree with UprightRect and TurnBlock together. The 35 stored
                // values all differ, so a full match also means that no two points share a place.
                int ux = 0, uy = 0;
                UprightPoint(o, x, y, w, h, ux, uy);
                EXPECT_EQ(upright[uy * uw + ux], stored(x, y)) << x << "," << y;
            }
    }
}

} // namespace
