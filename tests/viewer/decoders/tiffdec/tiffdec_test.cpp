// The TIFF decoder on small crafted files: what it refuses, how each kind of
// pixel converts, how strips are followed, and how it stops.
#include <gtest/gtest.h>

#include "platform/kernel/memory.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "tiff_fixture.h"
#include "viewer/decoders/tiffdec/tiff_decode.h"

namespace {

using namespace decode_test;

// A colour map whose entry i is (i, 255 - i, i ^ 0x55) in the high bytes;
// the low bytes carry noise the decoder must ignore.
TiffEntryFixture ColourMap(std::size_t entries = 256)
{
    // The map is planar as TIFF wants it: all reds, then all greens, then all blues, 768 values
    // for 256 entries. Entry 7 is stored as 0x0703, 0xF803 and 0x5203: the levels 7, 248 and 0x52
    // in the high bytes, and 7 * 37 = 259, cut to 3, as noise in the low ones.
    std::vector<std::uint32_t> v;
    for (int channel = 0; channel < 3; ++channel)
        for (std::size_t i = 0; i < entries; ++i) {
            unsigned level = channel == 0 ? i : channel == 1 ? 255 - i : (i ^ 0x55);
            v.push_back((level << 8) | ((i * 37) & 0xFF));
        }
    return Short(320, v);
}

// The colour that ColourMap gives entry i, in the B,G,R order of a delivered picture: entry 7 is
// 0x52, 248, 7. The two formulas must change together.
Bytes MapBgr(unsigned i) { return {static_cast<BYTE>(i ^ 0x55), static_cast<BYTE>(255 - i), static_cast<BYTE>(i)}; }

// SimpleTiff marks 8-bit files as palette images but writes no colour map, and without one the
// decoder refuses them, so the map is added here. Tag 320 is higher than the tags already there,
// which keeps the directory in ascending order.
TiffFixture Palette8(std::uint32_t width, std::uint32_t height, Bytes pixels, bool big = false)
{
    TiffFixture f = SimpleTiff(8, width, height, std::move(pixels), big);
    f.entries.push_back(ColourMap());
    return f;
}

// Replaces (or adds) the entry of a tag.
TiffFixture With(TiffFixture f, TiffEntryFixture e)
{
    for (auto& old : f.entries)
        if (old.tag == e.tag) {
            // Replacing in place keeps the entry's position. The fixture came in by value, so one
            // base can serve many cases without being changed.
            old = e;
            return f;
        }
    // A new tag goes to the end whatever its number, so the directory may be out of order: fill
    // order, 266, lands behind 278 in a file from SimpleTiff.
    f.entries.push_back(e);
    return f;
}

// Drops the directory entry only; the strips stay in the file, so a missing tag 273 leaves pixel
// data that nothing points to. A tag that is not there changes nothing.
TiffFixture Without(TiffFixture f, std::uint16_t tag)
{
    std::erase_if(f.entries, [tag](const TiffEntryFixture& e) { return e.tag == tag; });
    return f;
}

Bytes Rgb(std::size_t pixels) { return Bytes(pixels * 3, 0x40); }

// GoogleTest builds a new fixture object for each test, so the hooks one test sets on host do not
// reach the next. Every write uses the same file name, so a test should finish with one file
// before writing another.
class TiffDecTest : public ::testing::Test {
protected:
    std::string write(const Bytes& bytes) { return dir.write("TEST.TIF", bytes); }
    TempDir dir;
    RecordingHost host;
};

struct RefusalCase {
    const char* name;
    Bytes file;
    std::int16_t code;
};

TEST_F(TiffDecTest, RefusesWhatItCannotDeliverInInfoAndDecodeModes)
{
    const TiffFixture rgb = SimpleTiff(24, 2, 2, Rgb(4));
    Bytes cutStrip = rgb.bytes();
    Bytes badOrder = rgb.bytes();
    badOrder[0] = 'X';
    // Cases built from rgb with With or Without differ from it in one directory entry, which ties
    // the code to that entry. The 24-bit width limit follows from the block size worked out
    // further down: 6 x 10917 = 65,502 bytes exceeds 65,500, so not even one line would fit,
    // although 3 x 10917 = 32,751 still fits a signed 16-bit lineBytes.
    const RefusalCase cases[] = {
        {"empty file", {}, DEC_BAD_MARKER},
        {"no byte-order mark", badOrder, DEC_BAD_MARKER},
        {"entry of type 0", With(rgb, {700, 0, {1}}).bytes(), DEC_UNSUPPORTED},
        {"entry of type 7 (undefined)", With(rgb, {700, 7, {1, 2, 3, 4, 5, 6}}).bytes(), DEC_UNSUPPORTED},
        {"entry of type 16", With(rgb, {700, 16, {1}}).bytes(), DEC_UNSUPPORTED},
        {"subfile type 2", With(rgb, Short(255, {2})).bytes(), DEC_BAD_TAG},
        {"LZW", With(rgb, Short(259, {5})).bytes(), DEC_BAD_TAG},
        {"PackBits", With(rgb, Short(259, {32773})).bytes(), DEC_BAD_TAG},
        {"fill order 2", With(rgb, Short(266, {2})).bytes(), DEC_BAD_TAG},
        {"orientation 4", With(rgb, Short(274, {4})).bytes(), DEC_BAD_TAG},
        {"4 samples", With(rgb, Short(277, {4})).bytes(), DEC_BAD_TAG},
        {"16-bit samples", With(rgb, Short(258, {8, 8, 16})).bytes(), DEC_BAD_TAG},
        {"four bit counts", With(rgb, Short(258, {8, 8, 8, 8})).bytes(), DEC_BAD_TAG},
        {"colour planes apart", With(rgb, Short(284, {2})).bytes(), DEC_BAD_TAG},
        {"4 bits", SimpleTiff(4, 2, 2, Bytes(2)).bytes(), DEC_UNSUPPORTED},
        {"32 bits", SimpleTiff(32, 2, 2, Bytes(16)).bytes(), DEC_UNSUPPORTED},
        {"8-bit grey, no colour map", SimpleTiff(8, 2, 2, Bytes(4)).bytes(), DEC_UNSUPPORTED},
        {"colour map too short", With(SimpleTiff(8, 2, 2, Bytes(4)), ColourMap(16)).bytes(), DEC_UNSUPPORTED},
        {"width 0", With(rgb, Long(256, {0})).bytes(), DEC_BAD_TAG},
        {"width 32768", With(rgb, Long(256, {32768})).bytes(), DEC_BAD_TAG},
        {"width 65538 (low word 2)", With(rgb, Long(256, {65538})).bytes(), DEC_BAD_TAG},
        {"no length", Without(rgb, 257).bytes(), DEC_BAD_TAG},
        {"no strip offsets", Without(rgb, 273).bytes(), DEC_BAD_TAG},
        {"rows per strip 0", With(rgb, Long(278, {0})).bytes(), DEC_BAD_TAG},
        {"fewer strip offsets than strips",
            [] {
                // Three rows at one row a strip need three offsets, and the second strip added
                // here brings the file to two. One offset alone would not do for this case,
                // because the decoder accepts that and reads the rows on from it.
                TiffFixture f = SimpleTiff(24, 1, 3, Rgb(1));
                f.strips.push_back(Rgb(1));
                return With(f, Long(278, {1})).bytes();
            }(),
            DEC_BAD_TAG},
        // 3 x 10923 no longer fits DECODEPUT's signed 16-bit lineBytes.
        {"1 bit, 10923 wide", SimpleTiff(1, 10923, 1, Bytes(1366)).bytes(), DEC_LINE_TOO_LONG},
        {"8 bits, 16376 wide", Palette8(16376, 1, Bytes(16376)).bytes(), DEC_LINE_TOO_LONG},
        {"24 bits, 10917 wide", SimpleTiff(24, 10917, 1, Rgb(10917)).bytes(), DEC_LINE_TOO_LONG},
        {"directory past the end",
            [] {
                Bytes b = SimpleTiff(24, 1, 1, Rgb(1)).bytes();
                // Bytes 4 to 7 hold the directory's offset, low byte first. It was 12, so these
                // two bytes turn it into 0x7F0000F0, far beyond the few dozen bytes of the file.
                b[4] = 0xF0;
                b[7] = 0x7F;
                return b;
            }(),
            DEC_UNSUPPORTED},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.file);
        // Taken anew for each case, so that a refusal which keeps a global memory block is
        // reported under its own name.
        std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
        DECODESIZE size{};
        EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_INFO, &size), c.code);
        // The last argument depends on the mode: a DECODESIZE for information, a callback for
        // pixels. The unary plus turns the lambda into a plain function pointer, which the cast
        // needs; it works only while the lambda captures nothing.
        EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(+[](std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE*) -> std::int16_t {
                      ADD_FAILURE() << "a refused file delivered a block";
                      return 0;
                  })),
                  c.code);
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
    }
}

// The expected bytes are the whole picture, top line first, three bytes a pixel with no padding
// between lines. The name is a bare pointer, so its text must outlive the case.
struct ConversionCase {
    const char* name;
    Bytes file;
    int width, height;
    Bytes bgr;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<ConversionCase> ConversionCases()
{
    const Bytes white = {255, 255, 255}, black = {0, 0, 0};
    std::vector<ConversionCase> cases;
    // The pixel bytes are the same in both rounds; the flag changes only the byte order of the
    // header, the directory and its values.
    for (bool big : {false, true}) {
        const char* order = big ? " (MM)" : " (II)";
        auto name = [&](const char* what) { return std::string(what) + order; };
        static std::vector<std::string> names;  // keeps the c_str()s alive
        names.push_back(name("1 bit: set bits are white"));
        // Each row starts on a new byte, so 10 pixels take two. 0xA0 0x40 is 10100000 01 and six
        // spare bits, giving white at pixels 0, 2 and 9. The second row ends in 0xFF, of which
        // only the top two bits are pixels.
        cases.push_back({names.back().c_str(), SimpleTiff(1, 10, 2, {0xA0, 0x40, 0x00, 0xFF}, big).bytes(), 10, 2,
                         Concat({white, black, white, black, black, black, black, black, black, white,
                                 black, black, black, black, black, black, black, black, white, white})});
        names.push_back(name("8 bits: colour map, high bytes"));
        cases.push_back({names.back().c_str(), Palette8(3, 1, {0, 7, 255}, big).bytes(), 3, 1,
                         Concat({MapBgr(0), MapBgr(7), MapBgr(255)})});
        // 16-bit words are little-endian whatever the file's byte order.
        names.push_back(name("16 bits: 5-5-5 words"));
        // The first word is 0x03E0, full green. Channels are expected as the low bytes of word >>
        // 7, word >> 2 and word << 3 for R, G and B, with the low three bits not cleared. Green
        // therefore shows as 0xF8 and leaves 0x07 in red, and full blue, 0x001F, leaves 0x07 in
        // green.
        cases.push_back({names.back().c_str(), SimpleTiff(16, 3, 1, {0xE0, 0x03, 0x00, 0x7C, 0x1F, 0x00}, big).bytes(), 3,
                         1, {0x00, 0xF8, 0x07, 0x00, 0x00, 0xF8, 0xF8, 0x07, 0x00}});
        names.push_back(name("24 bits: R,G,B to B,G,R"));
        cases.push_back({names.back().c_str(), SimpleTiff(24, 2, 1, {1, 2, 3, 4, 5, 6}, big).bytes(), 2, 1,
                         {3, 2, 1, 6, 5, 4}});
    }
    // Photometric interpretation is not read: white-is-zero shows inverted.
    cases.push_back({"1 bit, white is zero", With(SimpleTiff(1, 2, 1, {0x80}), Short(262, {0})).bytes(), 2, 1,
                     Concat({white, black})});
    {
        // Strips apart from one another, offsets as two inline shorts.
        TiffFixture f = SimpleTiff(24, 1, 3, {1, 2, 3, 4, 5, 6});
        // The first strip holds two rows and this one the third. With the gap of 5 the offsets are
        // 8 and 8 + 6 + 5 = 19, and as shorts both fit the entry's four bytes; as longs they would
        // be stored after the directory.
        f.strips.push_back({7, 8, 9});
        f.gapBetweenStrips = 5;
        f = With(f, Long(278, {2}));
        f = With(f, StripOffsets(3));
        cases.push_back({"strips apart, short offsets", f.bytes(), 1, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7}});
    }
    {
        // One offset: the rows follow it, whatever rows per strip says.
        TiffFixture f = With(SimpleTiff(24, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), Long(278, {1}));
        cases.push_back({"one strip offset", f.bytes(), 1, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7}});
    }
    return cases;
}

TEST_F(TiffDecTest, ConvertsEachKindToTopDownBgr)
{
    for (const ConversionCase& c : ConversionCases()) {
        SCOPED_TRACE(c.name);
        Picture picture;
        ASSERT_EQ(host.decode(IMAGEDECODE, write(c.file), picture), DEC_OK);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_TRUE(picture.everyPixelOnce());
        EXPECT_EQ(picture.bgr, c.bgr);
    }
}

// 3000 pixels at 24 bits: 65,500 / 3000 / 6 = 3 lines a block, across
// stored strips of 2 rows lying apart.
TEST_F(TiffDecTest, DeliversBlocksTopDownAcrossStoredStrips)
{
    TiffFixture f = With(SimpleTiff(24, 3000, 7, {}), Long(278, {2}));
    // SimpleTiff has already put in one empty strip. Left there, it would add a fifth offset at
    // the front and shift every row.
    f.strips.clear();
    for (int s = 0; s < 4; ++s) {
        Bytes strip;
        // Rows are filled with their number plus one, so that row 0 differs from the black of
        // missing data. The last strip stops at row 7 and holds a single row.
        for (int row = 2 * s; row < std::min(7, 2 * s + 2); ++row) strip.insert(strip.end(), 9000, static_cast<BYTE>(row + 1));
        f.strips.push_back(strip);
    }
    f.gapBetweenStrips = 3;
    Picture picture;
    ASSERT_EQ(host.decode(IMAGEDECODE, write(f.bytes()), picture), DEC_OK);
    ASSERT_EQ(picture.blocks.size(), 3u);
    // Seven lines at three a block give 3, 3 and 1. The first block ends inside the second stored
    // strip, so filling it means crossing a gap.
    const std::int16_t wantY[] = {0, 3, 6}, wantH[] = {3, 3, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(picture.blocks[i].y, wantY[i]);
        EXPECT_EQ(picture.blocks[i].height, wantH[i]);
        EXPECT_EQ(picture.blocks[i].lineBytes, 9000);
    }
    EXPECT_TRUE(picture.everyPixelOnce());
    for (int y = 0; y < 7; ++y)
        for (int x : {0, 2999}) EXPECT_EQ(picture.pixel(x, y)[0], y + 1) << x << "," << y;
}

// A damaged file shows what it holds: the size comes from the directory, the
// rows of strips the file holds are delivered, and the rest is black.
TEST_F(TiffDecTest, StripsPastTheEndOfTheFileDeliverBlack)
{
    const Bytes row0{1, 2, 3, 4, 5, 6}, row1{7, 8, 9, 10, 11, 12}, black(6, 0);
    TiffFixture stored = With(SimpleTiff(24, 2, 3, {}), Long(278, {1}));
    // The strips follow the 8-byte header at 6 bytes each, so they start at 8 and 14. The first
    // case writes these offsets by hand because its third one must point nowhere.
    stored.strips = {row0, row1};
    struct Case {
        const char* name;
        TiffFixture file;
        Bytes lines[3]; // B, G, R of picture lines 0, 1 and 2
    } cases[] = {
        {"last strip past the end", With(stored, Long(273, {8, 14, 0x7FFFFFF0})),
            {{3, 2, 1, 6, 5, 4}, {9, 8, 7, 12, 11, 10}, black}},
        {"only strip past the end", With(SimpleTiff(24, 2, 3, Rgb(6)), Long(273, {0x7FFFFFF0})), {black, black, black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.file.bytes());
        // Starting from -1 shows that the call really filled in the size.
        DECODESIZE size{-1, -1};
        ASSERT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_INFO, &size), DEC_OK);
        EXPECT_EQ(size.width, 2);
        EXPECT_EQ(size.height, 3);
        Picture p;
        ASSERT_EQ(host.decode(IMAGEDECODE, path, p), DEC_OK);
        EXPECT_TRUE(p.everyPixelOnce());
        for (int y = 0; y < 3; ++y) EXPECT_EQ(Bytes(p.pixel(0, y), p.pixel(0, y) + 6), c.lines[y]) << "line " << y;
    }
}

TEST_F(TiffDecTest, ANonZeroAnswerStopsAtOnceAndReentryGets116)
{
    Bytes file = SimpleTiff(24, 3000, 7, Rgb(21000)).bytes();
    std::string path = write(file);
    std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
    std::vector<std::int16_t> nested;
    // Calls the decoder again while it is still delivering a block; each such call must be turned
    // away with DEC_BUSY and leave the outer decode running.
    host.inside = [&](std::size_t) {
        DECODESIZE size{};
        nested.push_back(IMAGEDECODE(0, path.c_str(), DECODE_INFO, &size));
    };
    // Blocks count from 0, so the second one is answered with DEC_CANCELLED. Seven lines would
    // make three blocks, so a count of two shows that decoding stopped there.
    host.answer = [](std::size_t i) { return i == 1 ? DEC_CANCELLED : std::int16_t{0}; };
    Picture picture;
    EXPECT_EQ(host.decode(IMAGEDECODE, path, picture), DEC_CANCELLED);
    EXPECT_EQ(picture.blocks.size(), 2u);
    EXPECT_EQ(nested, (std::vector<std::int16_t>{DEC_BUSY, DEC_BUSY}));
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
    // A cancelled decode must also clear the busy state, or this call would get DEC_BUSY.
    // Thumbnail information reports the full picture size.
    DECODESIZE size{};
    EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_THUMB_INFO, &size), DEC_OK);
    EXPECT_EQ(size.width, 3000);
    EXPECT_EQ(size.height, 7);
}

TEST_F(TiffDecTest, NoWorkingMemoryGives8OnlyWhenDecoding)
{
    std::string path = write(SimpleTiff(24, 4, 4, Rgb(16)).bytes());
    std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
    // Reading the size must work within 1000 bytes, while decoding must not. The checks under the
    // limit are EXPECT and not ASSERT, so a failure still reaches the line that resets it.
    ts::kernel::SetGlobalMemoryLimit(1000);
    DECODESIZE size{};
    EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_INFO, &size), DEC_OK);
    EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(+[](std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE*) -> std::int16_t { return 0; })),
              DEC_NO_MEMORY);
    ts::kernel::SetGlobalMemoryLimit(0);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
    EXPECT_EQ(IMAGEDECODE(0, path.c_str(), 4, &size), DEC_BAD_MODE);
    EXPECT_EQ(IMAGEDECODE(0, "Z:\\NO\\SUCH\\DIR\\A.TIF", DECODE_INFO, &size), DEC_OPEN_FAILED);
}

} // namespace
