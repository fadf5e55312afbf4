// The DIB decoder on small crafted files: what it refuses, how each bit depth
// converts, how strips are cut and delivered, and how it stops.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/decode_host.h"
#include "dib_fixture.h"
#include "platform/kernel/memory.h"
#include "viewer/decoders/dibdec/dib_decode.h"

namespace {

using namespace decode_test;

// Entry i holds i in bits 16 to 23, 255 - i in bits 8 to 15 and i ^ 0x55 in the low byte, so entry
// 1 is 0x01FE54. The three bytes of an entry differ for every i from 0 to 255, so a swapped
// channel shows up in a comparison. Asking for more than 256 entries would make 255 - i negative
// and break the packing.
std::vector<std::uint32_t> Palette(int entries)
{
    std::vector<std::uint32_t> p(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i)
        p[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>((i << 16) | ((255 - i) << 8) | (i ^ 0x55));
    return p;
}

// Palette entry i of Palette() as the decoder delivers it: B, G, R.
Bytes PaletteBgr(int i) { return {static_cast<BYTE>(i ^ 0x55), static_cast<BYTE>(255 - i), static_cast<BYTE>(i)}; }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// GoogleTest builds a new fixture for each test, so the directory and the host's callbacks start
// fresh. Within one test every write goes to the same file name.
class DibDecTest : public ::testing::Test {
protected:
    std::string write(const Bytes& bytes) { return dir.write("TEST.BMP", bytes); }
    // The last argument of IMAGEDECODE depends on the mode: the info modes take a DECODESIZE to
    // fill, while the pixel modes take the function that receives the blocks.
    std::int16_t info(const std::string& path, DECODESIZE& size, std::int16_t mode = DECODE_INFO)
    {
        return IMAGEDECODE(0, path.c_str(), mode, &size);
    }
    TempDir dir;
    RecordingHost host;
};

// The file is a function rather than bytes, so each one is built only when its case runs, inside
// that case's trace.
struct RefusalCase {
    const char* name;
    std::function<Bytes()> file;
    std::int16_t code;
};

// Starting from a 2 x 2 24-bit file keeps every field that the change does not touch at its normal
// value, so a refusal can be put down to the changed field.
DibFixture With(std::function<void(DibFixture&)> change)
{
    DibFixture f = Dib24(2, 2);
    change(f);
    return f;
}

TEST_F(DibDecTest, RefusesWhatItCannotDeliverInInfoAndDecodeModes)
{
    const RefusalCase cases[] = {
        {"empty file", [] { return Bytes{}; }, DEC_BAD_MARKER},
        {"wrong signature",
            [] {
                Bytes b = Dib24(2, 2).bytes();
                b[1] = 'A';
                return b;
            },
            DEC_BAD_MARKER},
        {"run-length 8",
            [] {
                return With([](DibFixture& f) {
                    f.bits = 8;
                    f.compression = 1;
                    f.palette = Palette(256);
                }).bytes();
            },
            DEC_UNSUPPORTED},
        {"run-length 4",
            [] {
                return With([](DibFixture& f) {
                    f.bits = 4;
                    f.compression = 2;
                    f.palette = Palette(16);
                }).bytes();
            },
            DEC_UNSUPPORTED},
        {"bit fields",
            [] {
                return With([](DibFixture& f) {
                    f.bits = 16;
                    f.compression = 3;
                }).bytes();
            },
            DEC_UNSUPPORTED},
        {"two planes", [] { return With([](DibFixture& f) { f.planes = 2; }).bytes(); }, DEC_UNSUPPORTED},
        {"2 bits", [] { return With([](DibFixture& f) { f.bits = 2; }).bytes(); }, DEC_UNSUPPORTED},
        {"0 bits", [] { return With([](DibFixture& f) { f.bits = 0; }).bytes(); }, DEC_UNSUPPORTED},
        {"64 bits", [] { return With([](DibFixture& f) { f.bits = 64; }).bytes(); }, DEC_UNSUPPORTED},
        {"core header 16 bits",
            [] {
                return With([](DibFixture& f) {
                    f.headerBytes = 12;
                    f.bits = 16;
                }).bytes();
            },
            DEC_UNSUPPORTED},
        {"core header 32 bits",
            [] {
                return With([](DibFixture& f) {
                    f.headerBytes = 12;
                    f.bits = 32;
                }).bytes();
            },
            DEC_UNSUPPORTED},
        {"header of 20 bytes", [] { return With([](DibFixture& f) { f.headerBytes = 20; }).bytes(); }, DEC_UNSUPPORTED},
        {"width 0", [] { return With([](DibFixture& f) { f.width = 0; }).bytes(); }, DEC_UNSUPPORTED},
        {"width -4", [] { return With([](DibFixture& f) { f.width = -4; }).bytes(); }, DEC_UNSUPPORTED},
        {"width 32768", [] { return With([](DibFixture& f) { f.width = 32768; }).bytes(); }, DEC_UNSUPPORTED},
        {"width 65538 (low word 2)", [] { return With([](DibFixture& f) { f.width = 65538; }).bytes(); },
            DEC_UNSUPPORTED},
        {"core width -2",
            [] {
                return With([](DibFixture& f) {
                    f.headerBytes = 12;
                    f.width = -2;
                }).bytes();
            },
            DEC_UNSUPPORTED},
        {"height 0", [] { return With([](DibFixture& f) { f.height = 0; }).bytes(); }, DEC_UNSUPPORTED},
        {"height 32768", [] { return With([](DibFixture& f) { f.height = 32768; }).bytes(); }, DEC_UNSUPPORTED},
        {"height -32768", [] { return With([](DibFixture& f) { f.height = -32768; }).bytes(); }, DEC_UNSUPPORTED},
        {"height 65538 (low word 2)", [] { return With([](DibFixture& f) { f.height = 65538; }).bytes(); },
            DEC_UNSUPPORTED},
        {"header cut inside",
            [] {
                Bytes b = Dib24(2, 2).bytes();
                b.resize(30);
                return b;
            },
            DEC_UNSUPPORTED},
        // 3 x 10923 no longer fits DECODEPUT's signed 16-bit lineBytes.
        {"1 bit, 10923 wide",
            [] {
                return With([](DibFixture& f) {
                    f.bits = 1;
                    f.width = 10923;
                    f.palette = Palette(2);
                    f.rows.clear();
                }).bytes();
            },
            DEC_LINE_TOO_LONG},
        // 32752 + 32751 bytes: not one line fits the strip block.
        {"24 bits, 10917 wide",
            [] {
                return With([](DibFixture& f) {
                    f.width = 10917;
                    f.rows.clear();
                }).bytes();
            },
            DEC_LINE_TOO_LONG},
        {"32 bits, 9358 wide",
            [] {
                return With([](DibFixture& f) {
                    f.bits = 32;
                    f.width = 9358;
                    f.rows.clear();
                }).bytes();
            },
            DEC_LINE_TOO_LONG},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.file());
        std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
        DECODESIZE size{-1, -1};
        EXPECT_EQ(info(path, size), c.code);
        EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(+[](std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE*) -> std::int16_t {
                      ADD_FAILURE() << "a refused file delivered a block";
                      return 0;
                  })),
                  c.code);
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
    }
}

// A damaged file shows what it holds: the size comes from the header, the
// rows the file holds are delivered as stored, and the rest is black.
TEST_F(DibDecTest, TruncatedFilesDeliverTheRowsTheyHoldAndBlackForTheRest)
{
    DibFixture whole = Dib24(2, 3);
    whole.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}}; // bottom line first
    const std::size_t pixelsAt = whole.bytes().size() - 3 * 8;
    const Bytes bottom{1, 2, 3, 4, 5, 6}, middle{7, 8, 9, 10, 11, 12}, black(6, 0);
    struct Case {
        const char* name;
        Bytes file;
        Bytes top, centre, low; // picture lines 0, 1 and 2
    } cases[] = {
        {"last row cut inside",
            [&] {
                Bytes b = whole.bytes();
                b.resize(b.size() - 5);
                return b;
            }(),
            {13, 14, 15, 0, 0, 0}, middle, bottom},
        {"last row's padding missing",
            [&] {
                Bytes b = whole.bytes();
                b.resize(b.size() - 2);
                return b;
            }(),
            {13, 14, 15, 16, 17, 18}, middle, bottom},
        {"one row left",
            [&] {
                Bytes b = whole.bytes();
                b.resize(pixelsAt + 8);
                return b;
            }(),
            black, black, bottom},
        {"no rows at all",
            [&] {
                Bytes b = whole.bytes();
                b.resize(pixelsAt);
                return b;
            }(),
            black, black, black},
        {"bits offset past the end",
            [&] {
                Bytes b = whole.bytes();
                b[10] = 0xF0;
                b[13] = 0x7F;
                return b;
            }(),
            black, black, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.file);
        DECODESIZE size{-1, -1};
        ASSERT_EQ(info(path, size), DEC_OK);
        EXPECT_EQ(size.width, 2);
        EXPECT_EQ(size.height, 3);
        Picture p;
        ASSERT_EQ(host.decode(IMAGEDECODE, path, p), DEC_OK);
        EXPECT_TRUE(p.everyPixelOnce());
        EXPECT_EQ(Bytes(p.pixel(0, 0), p.pixel(0, 0) + 6), c.top);
        EXPECT_EQ(Bytes(p.pixel(0, 1), p.pixel(0, 1) + 6), c.centre);
        EXPECT_EQ(Bytes(p.pixel(0, 2), p.pixel(0, 2) + 6), c.low);
    }
}

struct ConversionCase {
    const char* name;
    DibFixture file;
    int width, height;
    Bytes bgr;  // the picture, top line first
};

// Each case stores its own copy of the fixture, so a block can go on changing f after push_back
// and add a variant without touching the earlier cases.
std::vector<ConversionCase> ConversionCases()
{
    std::vector<ConversionCase> cases;
    {
        DibFixture f;
        f.bits = 1;
        f.width = 10;
        f.palette = {0x102030, 0xA0B0C0};
        f.rows = {{0xB2, 0x40}};  // 1011 0010 01: most significant bit first
        // a is palette entry 0 and b is entry 1, each with the low byte of the palette value
        // first: 0x102030 becomes 30 20 10. The expected line spells the bits 1011001001 with b
        // for 1 and a for 0.
        Bytes a = {0x30, 0x20, 0x10}, b = {0xC0, 0xB0, 0xA0};
        cases.push_back({"1 bit", f, 10, 1, Concat({b, a, b, b, a, a, b, a, a, b})});
    }
    {
        DibFixture f;
        f.bits = 4;
        f.width = 3;
        f.palette = Palette(16);
        f.rows = {{0x12, 0x3F}};  // odd width: the low nibble F is padding
        cases.push_back({"4 bits, odd width", f, 3, 1, Concat({PaletteBgr(1), PaletteBgr(2), PaletteBgr(3)})});
    }
    {
        DibFixture f;
        f.bits = 8;
        f.width = 2;
        f.height = 2;
        f.palette = Palette(256);
        f.rows = {{5, 6}, {250, 8}};  // bottom row first
        cases.push_back({"8 bits, bottom-up", f, 2, 2, Concat({PaletteBgr(250), PaletteBgr(8), PaletteBgr(5), PaletteBgr(6)})});
        // Only the sign of the height changes. The rows stay in the same file order, so the
        // expected picture is the previous one with its two lines exchanged.
        f.height = -2;
        cases.push_back({"8 bits, top-down", f, 2, 2, Concat({PaletteBgr(5), PaletteBgr(6), PaletteBgr(250), PaletteBgr(8)})});
        // The height goes back to positive before the header variants, so they expect the
        // bottom-up picture again and differ from the first case only in header size and palette
        // layout.
        f.height = 2;
        f.headerBytes = 124;
        cases.push_back({"8 bits, 124-byte header: palette after it", f, 2, 2, Concat({PaletteBgr(250), PaletteBgr(8), PaletteBgr(5), PaletteBgr(6)})});
        f.headerBytes = 12;
        cases.push_back({"8 bits, core header: 3-byte palette", f, 2, 2, Concat({PaletteBgr(250), PaletteBgr(8), PaletteBgr(5), PaletteBgr(6)})});
    }
    {
        DibFixture f;
        f.bits = 16;
        f.width = 3;
        // The pixels are little-endian words: E0 03 is 0x03E0. Its green field of 31 becomes 31 <<
        // 3 = 0xF8, and red is the word shifted right by 7, 0x03E0 >> 7 = 0x07, which is why a
        // pure green pixel expects a red of 7.
        f.rows = {{0xE0, 0x03, 0x00, 0x7C, 0x1F, 0x00}};  // green, red, blue in 5-5-5
        // Red keeps the top green bits in its low three bits.
        cases.push_back({"16 bits, 5-5-5", f, 3, 1, {0x00, 0xF8, 0x07, 0x00, 0x00, 0xF8, 0xF8, 0x00, 0x00}});
        f.compression = 0x35363552;  // "R565"
        // Green now has six bits, so 0x07E0 gives 63 << 2 = 0xFC. Red is the word shifted right by
        // 8, and 0x07E0 >> 8 again leaves 0x07.
        f.rows = {{0xE0, 0x07, 0x00, 0xF8, 0x1F, 0x00}};  // green, red, blue in 5-6-5
        cases.push_back({"16 bits, R565", f, 3, 1, {0x00, 0xFC, 0x07, 0x00, 0x00, 0xF8, 0xF8, 0x00, 0x00}});
    }
    {
        DibFixture f;
        f.bits = 24;
        f.width = 2;
        f.rows = {{1, 2, 3, 4, 5, 6}};
        cases.push_back({"24 bits", f, 2, 1, {1, 2, 3, 4, 5, 6}});
        f.bits = 32;
        f.rows = {{1, 2, 3, 99, 4, 5, 6, 98}};
        cases.push_back({"32 bits, fourth byte dropped", f, 2, 1, {1, 2, 3, 4, 5, 6}});
        f.headerBytes = 12;
        // The depth has to return to 24 together with the 12-byte header, because that header with
        // 32 bits is one of the refused combinations.
        f.bits = 24;
        f.rows = {{1, 2, 3, 4, 5, 6}};
        cases.push_back({"24 bits, core header", f, 2, 1, {1, 2, 3, 4, 5, 6}});
    }
    {
        DibFixture f = Dib24(1, 1);
        f.rows = {{9, 8, 7}};
        // A decoder that worked out the start of the pixels from the header and palette sizes
        // would read the gap instead of 9, 8, 7.
        f.extraBeforeBits = 17;  // pixels where the bits offset says
        cases.push_back({"bits offset after a gap", f, 1, 1, {9, 8, 7}});
    }
    return cases;
}

TEST_F(DibDecTest, ConvertsEachDepthToTopDownBgr)
{
    for (const ConversionCase& c : ConversionCases()) {
        SCOPED_TRACE(c.name);
        Picture picture;
        // ASSERT rather than EXPECT, because the picture's size and pixels mean nothing after a
        // failed decode.
        ASSERT_EQ(host.decode(IMAGEDECODE, write(c.file.bytes()), picture), DEC_OK);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_TRUE(picture.everyPixelOnce());
        EXPECT_EQ(picture.bgr, c.bgr);
    }
}

// Each row is three pixel bytes and one padding byte, so the rows take 8 bytes and the file keeps
// 7 of them. The last row in the file is the top line of the picture, so the cut touches the line
// delivered first.
TEST_F(DibDecTest, MissingPaddingOfTheLastRowIsAccepted)
{
    DibFixture f = Dib24(1, 2);
    f.rows = {{1, 2, 3}, {4, 5, 6}};
    Bytes b = f.bytes();
    b.pop_back();  // the last row's padding byte
    Picture picture;
    ASSERT_EQ(host.decode(IMAGEDECODE, write(b), picture), DEC_OK);
    EXPECT_EQ(picture.bgr, (Bytes{4, 5, 6, 1, 2, 3}));
}

// A 3000-pixel-wide 24-bit file: 65,500 / (9,000 + 9,000) = 3 lines a strip.
DibFixture WideStriped(std::int32_t height)
{
    DibFixture f = Dib24(3000, height);
    for (std::size_t r = 0; r < f.rows.size(); ++r)  // picture line y holds bytes y + 1
        std::fill(f.rows[r].begin(), f.rows[r].end(), static_cast<BYTE>(f.rows.size() - r));
    return f;
}

TEST_F(DibDecTest, DeliversStripsTopDownThatFitTheBlock)
{
    Picture picture;
    ASSERT_EQ(host.decode(IMAGEDECODE, write(WideStriped(7).bytes()), picture), DEC_OK);
    ASSERT_EQ(picture.blocks.size(), 3u);
    // Seven lines at three a strip give 3 + 3 + 1; the last strip must report its real height and
    // not the full strip height.
    const std::int16_t wantY[] = {0, 3, 6}, wantH[] = {3, 3, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        const Block& b = picture.blocks[i];
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.y, wantY[i]);
        EXPECT_EQ(b.width, 3000);
        EXPECT_EQ(b.height, wantH[i]);
        EXPECT_EQ(b.lineBytes, 9000);
    }
    EXPECT_TRUE(picture.everyPixelOnce());
    for (int y = 0; y < 7; ++y)
        for (int x : {0, 1500, 2999})
            EXPECT_EQ(picture.pixel(x, y)[1], y + 1) << x << "," << y;
}

TEST_F(DibDecTest, ANonZeroAnswerStopsAtOnceWithThatResult)
{
    std::string path = write(WideStriped(7).bytes());
    struct Case {
        std::size_t stopAt;
        std::int16_t answer;
    };
    // The three cases stop at the first, the middle and the last strip. In the last one all pixels
    // are already delivered, and the answer must still replace DEC_OK as the result.
    for (Case c : {Case{0, DEC_CANCELLED}, Case{1, 7}, Case{2, -1}}) {
        std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
        // The case is captured by value because the host keeps this function after the loop
        // variable is gone.
        host.answer = [c](std::size_t i) { return i == c.stopAt ? c.answer : std::int16_t{0}; };
        Picture picture;
        EXPECT_EQ(host.decode(IMAGEDECODE, path, picture), c.answer);
        EXPECT_EQ(picture.blocks.size(), c.stopAt + 1);
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
        // The library is ready again.
        DECODESIZE size{};
        EXPECT_EQ(info(path, size), DEC_OK);
    }
}

TEST_F(DibDecTest, ACallFromInsideDecodePutGets116AndTheDecodeGoesOn)
{
    std::string path = write(WideStriped(7).bytes());
    std::vector<std::int16_t> nested;
    // Runs once for each delivered block while the outer decode is still active. Seven lines make
    // three strips, hence three DEC_BUSY answers below.
    host.inside = [&](std::size_t) {
        DECODESIZE size{};
        nested.push_back(IMAGEDECODE(0, path.c_str(), DECODE_INFO, &size));
    };
    Picture picture;
    ASSERT_EQ(host.decode(IMAGEDECODE, path, picture), DEC_OK);
    EXPECT_EQ(nested, (std::vector<std::int16_t>{DEC_BUSY, DEC_BUSY, DEC_BUSY}));
    EXPECT_TRUE(picture.everyPixelOnce());
    // The bottom line arrives in the last strip, so its value of 7 shows that the decode went on
    // correctly after the refused nested calls.
    EXPECT_EQ(picture.pixel(0, 6)[0], 7);
}

TEST_F(DibDecTest, ThumbnailModesAreTheFullModes)
{
    DibFixture f = WideStriped(4);
    std::string path = write(f.bytes());
    DECODESIZE full{}, thumb{};
    EXPECT_EQ(info(path, full, DECODE_INFO), DEC_OK);
    EXPECT_EQ(info(path, thumb, DECODE_THUMB_INFO), DEC_OK);
    EXPECT_EQ(full.width, 3000);
    EXPECT_EQ(full.height, 4);
    EXPECT_EQ(thumb.width, full.width);
    EXPECT_EQ(thumb.height, full.height);
    Picture a, b;
    ASSERT_EQ(host.decode(IMAGEDECODE, path, a, DECODE_PIXELS), DEC_OK);
    ASSERT_EQ(host.decode(IMAGEDECODE, path, b, DECODE_THUMB_PIXELS), DEC_OK);
    EXPECT_EQ(a.bgr, b.bgr);
    // A mode outside the four used above is refused even though the file itself is good.
    EXPECT_EQ(info(path, full, 4), DEC_BAD_MODE);
}

// With the limit at 1000 bytes the strip block cannot be had. Info mode must still succeed, so it
// may not depend on that allocation.
TEST_F(DibDecTest, NoWorkingMemoryGives8OnlyWhenDecoding)
{
    std::string path = write(WideStriped(2).bytes());
    std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
    ts::kernel::SetGlobalMemoryLimit(1000);
    DECODESIZE size{};
    EXPECT_EQ(info(path, size), DEC_OK);
    EXPECT_EQ(IMAGEDECODE(0, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(+[](std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE*) -> std::int16_t { return 0; })),
              DEC_NO_MEMORY);
    // The limit has to be lifted before the test ends, or it would reach the tests that follow.
    // The checks made under it are EXPECT and not ASSERT, so a failure there cannot return early
    // and skip this line.
    ts::kernel::SetGlobalMemoryLimit(0);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
    EXPECT_EQ(info(path, size), DEC_OK);
}

TEST_F(DibDecTest, FilesThatCannotBeOpenedGive111)
{
    DECODESIZE size{};
    EXPECT_EQ(info("Z:\\NO\\SUCH\\DIR\\A.BMP", size), DEC_OPEN_FAILED);
    // The path exists but names a directory, which must give the same code as a path that leads
    // nowhere.
    EXPECT_EQ(info(DosPathOf(dir.path()), size), DEC_OPEN_FAILED);  // a directory
}

} // namespace
