// The DIB encoding core: headers and row layout per depth, the palettes and
// the diffusion converters, and read-backs through ImageMagick.
#include <gtest/gtest.h>

#include <algorithm>

#include "encoder_test_support.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/dibenc/dib_encoder.h"
#include "viewer/encoders/dibenc/dib_lines.h"
#include "viewer/encoders/dibenc/dib_palettes.h"

using namespace ts::dibenc;
using enctest::Picture;

namespace {

constexpr int kDepths[] = {1, 4, 8, 15, 16, 24, 32};

// The checks here are EXPECT, since gtest's ASSERT macros need a function returning void, so a
// failed layout is reported and the encode still runs. EncodeDib is given the layout but no
// picture, so Offer has to come before it for HostGet to have the pixels.
std::vector<BYTE> EncodeFile(const Picture& p, int depth, DibTarget target = DibTarget::File)
{
    DibLayout layout;
    EXPECT_TRUE(MakeLayout(depth, p.width, p.height, target, layout));
    enctest::Offer(p);
    std::vector<BYTE> out;
    EXPECT_EQ(EncodeDib(ts::enc::MemorySink(out), enctest::HostGet, layout, target), 0);
    return out;
}

// Both readers are little-endian, low byte first, so bytes 00 F8 give 0xF800. U16 returns
// unsigned, which keeps the shift by 16 in U32 clear of signed overflow.
unsigned U16(const std::vector<BYTE>& f, std::size_t at) { return f[at] | f[at + 1] << 8; }
std::uint32_t U32(const std::vector<BYTE>& f, std::size_t at) { return U16(f, at) | U16(f, at + 2) << 16; }

// The pixels of a file of ours, expanded by its own palette (1, 4, 8) or by
// taking the stored bits to the top of each byte (15, 16), top line first.
Picture Expand(const std::vector<BYTE>& f)
{
    // These offsets count from the 14-byte file header, so Expand works on DibTarget::File output.
    // In the memory form the same fields sit 14 bytes earlier.
    const int width = static_cast<int>(U32(f, 18)), height = static_cast<int>(U32(f, 22));
    const int bits = static_cast<int>(U16(f, 28));
    const std::uint32_t offset = U32(f, 10);
    // Rows are padded to whole 32-bit units: 33 pixels of 1 bit give (33 + 31) / 32 = 2 units, or
    // 8 bytes.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4;
    // Depths 15 and 16 both store a bit count of 16, so the compression field is what tells 5-6-5
    // from 5-5-5.
    const bool r565 = U32(f, 30) == kCompressionR565;
    Picture p{width, height, std::vector<BYTE>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const BYTE* row = &f[offset + static_cast<std::size_t>(height - 1 - y) * stride];
        for (int x = 0; x < width; ++x) {
            BYTE* out = p.at(x, y);
            if (bits <= 8) {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and
                // x = 1 by 0; with 1 bit, x = 0 shifts by 7.
                const int index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1);
                // The palette follows the 14-byte and 40-byte headers. Its entries are blue,
                // green, red, 0, the order Picture uses, so three bytes can be copied as they are.
                const BYTE* entry = &f[54 + 4 * index];
                std::copy_n(entry, 3, out);
            } else if (bits == 16) {
                const unsigned w = row[2 * x] | row[2 * x + 1] << 8;
                // The low bits are left at zero, so a full 5-bit channel becomes 248 rather than
                // 255. Comparisons with another reader's output therefore go through KeepTopBits.
                out[0] = static_cast<BYTE>((w & 0x1F) << 3);
                out[1] = static_cast<BYTE>(r565 ? ((w >> 5) & 0x3F) << 2 : ((w >> 5) & 0x1F) << 3);
                out[2] = static_cast<BYTE>(r565 ? ((w >> 11) & 0x1F) << 3 : ((w >> 10) & 0x1F) << 3);
            } else {
                std::copy_n(row + x * (bits / 8), 3, out);
            }
        }
    }
    return p;
}

// ImageMagick's reading of a BMP file, or false when it could not.
bool ReadWithMagick(const std::vector<BYTE>& bmp, Picture& out)
{
    const tstest::TempDir temp("tessera_enc");
    const std::filesystem::path dir = temp.path();
    enctest::WriteFile(dir / "in.bmp", bmp);
    // A depth of 8 keeps the PPM at one byte per sample, which is what the comparison with Picture
    // needs.
    if (enctest::Run("convert '" + (dir / "in.bmp").string() + "' -depth 8 'ppm:" + (dir / "out.ppm").string() +
                     "'") != 0)
        return false;
    return enctest::ReadPnm(dir / "out.ppm", out);
}

// An "R565" file rewritten with the standard bit-field masks, which other
// readers know: the same rows behind a 12-byte mask table.
std::vector<BYTE> R565AsBitfields(const std::vector<BYTE>& f)
{
    // A 16-bit file has no palette, so its pixels start right at 54 and the masks can be slipped
    // in between header and rows.
    std::vector<BYTE> out(f.begin(), f.begin() + 54);
    // Three little-endian 32-bit masks in the order red 0xF800, green 0x07E0, blue 0x001F.
    const BYTE masks[12] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    out.insert(out.end(), masks, masks + 12);
    out.insert(out.end(), f.begin() + 54, f.end());
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    // The size is taken after both inserts so that it counts the masks. The pixel offset moves
    // from 54 to 54 + 12 = 66, and 3 is the standard bit-fields compression value.
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 66);
    put32(30, 3);
    return out;
}

// Reduces each sample to the bits a depth keeps (15 and 16 bits).
Picture KeepTopBits(Picture p, int depth)
{
    for (std::size_t i = 0; i < p.bgr.size(); ++i) {
        const bool green = i % 3 == 1;
        // Samples run blue, green, red, so index 1 of each three is green, which has 6 bits at
        // depth 16 and 5 at depth 15. The kept bits are shifted down: 255 and 248 both become 31
        // at 5 bits, which hides how a reader fills the low bits.
        const int keep = depth == 16 && green ? 6 : 5;
        p.bgr[i] = static_cast<BYTE>(p.bgr[i] >> (8 - keep));
    }
    return p;
}

} // namespace

TEST(DibCore, HeadersAndRowsPerDepth)
{
    struct Case {
        int depth, width;
        int bitCount;
        std::uint32_t compression;
        int palette;
        std::uint32_t stride;
    };
    // The widths sit around the padding boundaries: 33 pixels of 1 bit need 5 bytes and get 8, and
    // 5 pixels of 24 bits need 15 and get 16. The palette column counts entries of four bytes, so
    // 1-bit pixels start at 54 + 8 = 62.
    const Case cases[] = {
        {1, 1, 1, 0, 2, 4},        {1, 33, 1, 0, 2, 8},        {4, 2, 4, 0, 16, 4},   {4, 9, 4, 0, 16, 8},
        {8, 5, 8, 0, 256, 8},      {15, 3, 16, 0, 0, 8},       {16, 1, 16, kCompressionR565, 0, 4},
        {24, 1, 24, 0, 0, 4},      {24, 5, 24, 0, 0, 16},      {32, 3, 32, 0, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " width " << c.width);
        const int height = 3;
        const std::vector<BYTE> f = EncodeFile(enctest::Gradient(c.width, height), c.depth);
        const std::uint32_t offset = 54 + 4 * c.palette;
        // This must stop the test on a mismatch, because the header reads below index the vector
        // without a bounds check.
        ASSERT_EQ(f.size(), offset + c.stride * height);
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        EXPECT_EQ(U32(f, 2), f.size());
        EXPECT_EQ(U32(f, 6), 0u);
        EXPECT_EQ(U32(f, 10), offset);
        EXPECT_EQ(U32(f, 14), 40u);
        EXPECT_EQ(U32(f, 18), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(U32(f, 22), static_cast<std::uint32_t>(height));
        EXPECT_EQ(U16(f, 26), 1u);
        EXPECT_EQ(U16(f, 28), static_cast<unsigned>(c.bitCount));
        EXPECT_EQ(U32(f, 30), c.compression);
        // The five remaining header fields are image size, the two resolutions and the two colour
        // counts. Zero colours used means a full palette for the bit count.
        for (std::size_t at = 34; at < 54; at += 4)
            EXPECT_EQ(U32(f, at), 0u) << at;
    }
}

TEST(DibCore, RowPaddingIsZero)
{
    // A 2-pixel 4-bit row holds one byte of pixels and three zero bytes.
    const std::vector<BYTE> f = EncodeFile(enctest::Solid(2, 2, 255, 255, 255), 4);
    // Sixteen palette entries take 64 bytes, and the two rows take 4 bytes each.
    ASSERT_EQ(f.size(), 54u + 64 + 8);
    for (int row = 0; row < 2; ++row) {
        const std::size_t at = 54 + 64 + 4 * row;
        EXPECT_EQ(f[at + 1], 0);
        EXPECT_EQ(f[at + 2], 0);
        EXPECT_EQ(f[at + 3], 0);
    }
}

TEST(DibCore, PlainDepthsPackAsTheFormatSays)
{
    const Picture red = enctest::Solid(1, 1, 255, 0, 0);
    const Picture mixed = enctest::Solid(1, 1, 0x12, 0x34, 0x56);
    struct Case {
        const Picture* picture;
        int depth;
        std::vector<BYTE> row;
    };
    // Channels are cut to their top bits without rounding. For the mixed colour at depth 15, red
    // 2, green 6 and blue 10 form the word 0x08CA, stored as CA 08. At depth 16 green is 13 and
    // the word is 0x11AA, stored as AA 11; green then spills over the low byte, hence the mask
    // with 0xFF.
    const Case cases[] = {
        {&red, 16, {0x00, 0xF8, 0, 0}},
        {&red, 15, {0x00, 0x7C, 0, 0}},
        {&mixed, 15, {static_cast<BYTE>((0x34 >> 3) << 5 | (0x56 >> 3)), static_cast<BYTE>((0x12 >> 3) << 2 | (0x34 >> 3) >> 3), 0, 0}},
        {&mixed, 16, {static_cast<BYTE>(((0x34 >> 2) << 5 | (0x56 >> 3)) & 0xFF), static_cast<BYTE>((0x12 >> 3) << 3 | (0x34 >> 2) >> 3), 0, 0}},
        {&mixed, 24, {0x56, 0x34, 0x12, 0}},
        {&mixed, 32, {0x56, 0x34, 0x12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::vector<BYTE> f = EncodeFile(*c.picture, c.depth);
        EXPECT_EQ(std::vector<BYTE>(f.begin() + 54, f.end()), c.row);
    }
}

TEST(DibCore, PalettesAreTheFixedOnes)
{
    const auto& p = Palette256();
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(p[i].red + p[i].green + p[i].blue, 0) << i;
    // The order is by green, then red, then blue. Equal neighbours are allowed because the leading
    // black entries repeat.
    for (int i = 1; i < 256; ++i) {
        const auto key = [](const PaletteColour& c) { return std::tuple(c.green, c.red, c.blue); };
        EXPECT_LE(key(p[i - 1]), key(p[i])) << i;
    }
    auto count = [&](BYTE green) {
        // The search starts after the 13 black entries, which would otherwise raise the count for
        // green 0 from 80 to 93.
        return std::count_if(p.begin() + 13, p.end(), [&](const PaletteColour& c) { return c.green == green; });
    };
    EXPECT_EQ(count(0), 80);
    EXPECT_EQ(count(128), 21);
    EXPECT_EQ(count(191), 22);
    EXPECT_EQ(count(255), 20);
    auto has = [&](BYTE r, BYTE g, BYTE b) {
        return std::any_of(p.begin(), p.end(),
                           [&](const PaletteColour& c) { return c.red == r && c.green == g && c.blue == b; });
    };
    EXPECT_TRUE(has(128, 128, 128));
    EXPECT_TRUE(has(0, 191, 191));
    EXPECT_TRUE(has(191, 191, 191));
    EXPECT_TRUE(has(255, 255, 255));
    EXPECT_FALSE(has(32, 64, 0));  // red levels above green 0 are 0, 64, 128, 191, 255

    // The files carry the palettes in blue, green, red, 0 order.
    const std::vector<BYTE> f4 = EncodeFile(enctest::Solid(1, 1, 0, 0, 0), 4);
    // Entry 1 is red, and the entry at byte 48, number 12, is the light grey 192.
    EXPECT_EQ(std::vector<BYTE>(f4.begin() + 54 + 4, f4.begin() + 54 + 8), (std::vector<BYTE>{0, 0, 255, 0}));
    EXPECT_EQ(std::vector<BYTE>(f4.begin() + 54 + 48, f4.begin() + 54 + 52), (std::vector<BYTE>{192, 192, 192, 0}));
    const std::vector<BYTE> f1 = EncodeFile(enctest::Solid(1, 1, 0, 0, 0), 1);
    EXPECT_EQ(std::vector<BYTE>(f1.begin() + 54, f1.begin() + 62), (std::vector<BYTE>{0, 0, 0, 0, 255, 255, 255, 0}));
}

TEST(DibCore, ToneCurveKeepsTheListedPoints)
{
    const auto& curve = ToneCurve();
    // Each pair is a grey and its level out of 128. Together with the sorted check below, the
    // points fix both ends: greys 0 to 8 give level 0, and greys from 230 up give the full 128.
    const std::pair<int, int> points[] = {{0, 0},    {8, 0},    {9, 1},    {32, 3},    {64, 12},  {96, 32},
                                          {128, 61}, {160, 79}, {192, 103}, {224, 126}, {230, 128}, {255, 128}};
    for (auto [grey, level] : points)
        EXPECT_EQ(curve[grey], level) << grey;
    EXPECT_TRUE(std::is_sorted(curve.begin(), curve.end()));
}

TEST(DibCore, DiffusionKeepsTheAverage)
{
    // Over a large solid area the converters give, on average, the level
    // they were asked for.
    const int w = 64, h = 64;
    {
        const std::vector<BYTE> f = EncodeFile(enctest::Solid(w, h, 128, 128, 128), 1);
        const Picture p = Expand(f);
        // A white pixel adds three samples of 255, hence the division by 3. The expected share is
        // about 0.477, or some 1,950 of the 4,096 pixels.
        const double white = std::count(p.bgr.begin(), p.bgr.end(), 255) / 3.0 / (w * h);
        EXPECT_NEAR(white, 61.0 / 128, 0.03);  // grey 128 is level 61 of 128
    }
    {
        const Picture source = enctest::Solid(w, h, 200, 100, 40);
        const Picture p = Expand(EncodeFile(source, 4));
        double sums[3] = {};
        // Samples are blue, green, red while Solid takes red first, so sums[2] is compared with
        // the red value. With channels of 0 or 255, an average of 200 means red is set in about
        // 78% of the pixels.
        for (std::size_t i = 0; i < p.bgr.size(); ++i)
            sums[i % 3] += p.bgr[i];
        EXPECT_NEAR(sums[2] / (w * h), 200, 8);
        EXPECT_NEAR(sums[1] / (w * h), 100, 8);
        EXPECT_NEAR(sums[0] / (w * h), 40, 8);
    }
    {
        const Picture source = enctest::Solid(w, h, 150, 90, 200);
        const Picture p = Expand(EncodeFile(source, 8));
        double sums[3] = {};
        for (std::size_t i = 0; i < p.bgr.size(); ++i)
            sums[i % 3] += p.bgr[i];
        EXPECT_NEAR(sums[2] / (w * h), 150, 8);
        EXPECT_NEAR(sums[1] / (w * h), 90, 8);
        EXPECT_NEAR(sums[0] / (w * h), 200, 8);
    }
}

TEST(DibCore, ConvertersOnPureColours)
{
    struct Case {
        BYTE r, g, b;
        int index4;
    };
    // The index is a bit set: 1 for red, 2 for green, 4 for blue, so magenta is 1 + 4 = 5.
    const Case cases[] = {{0, 0, 0, 0},       {255, 0, 0, 1},   {0, 255, 0, 2},   {255, 255, 0, 3},
                          {0, 0, 255, 4},     {255, 0, 255, 5}, {0, 255, 255, 6}, {255, 255, 255, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index4);
        // The first pixel of each line starts from the carried 1, 3, 5, so
        // full and empty channels give their bit everywhere.
        const std::vector<BYTE> f = EncodeFile(enctest::Solid(4, 2, c.r, c.g, c.b), 4);
        // One byte holds two pixels, so index 5 gives 0x55. The two bytes checked are the four
        // pixels of the bottom line, which is stored first.
        const BYTE pair = static_cast<BYTE>(c.index4 << 4 | c.index4);
        EXPECT_EQ(f[54 + 64], pair);
        EXPECT_EQ(f[54 + 64 + 1], pair);
    }
    // Only the eight primaries appear in 4-bit files.
    const std::vector<BYTE> f = EncodeFile(enctest::Noise(40, 10), 4);
    // Forty 4-bit pixels fill 20 bytes exactly, so there is no padding and each byte tested is
    // pixel data.
    for (std::size_t i = 54 + 64; i < f.size(); ++i) {
        EXPECT_LT(f[i] >> 4, 8);
        EXPECT_LT(f[i] & 15, 8);
    }
    // White is white and black is black in 1-bit files.
    EXPECT_EQ(EncodeFile(enctest::Solid(8, 1, 255, 255, 255), 1)[62], 0xFF);
    // Byte 62 follows the two palette entries, and eight pixels fill it.
    EXPECT_EQ(EncodeFile(enctest::Solid(8, 1, 0, 0, 0), 1)[62], 0x00);
    // The inverse map's corners are black and white.
    const PaletteColour darkest = Palette256()[InverseColourMap()[0]];
    // The colour is compared rather than the index, since any of the black entries would do. Index
    // 255 can be compared directly: the palette is sorted and contains white, so white is its last
    // entry.
    EXPECT_EQ(darkest.red + darkest.green + darkest.blue, 0);
    EXPECT_EQ(InverseColourMap()[0xFFF], 255);
}

TEST(DibCore, SameFileTwiceAndWidePictures)
{
    const Picture p = enctest::Gradient(2049, 3);  // wider than the old 2,048-pixel line
    for (int depth : kDepths) {
        SCOPED_TRACE(depth);
        const std::vector<BYTE> a = EncodeFile(p, depth);
        // Encoding again must give the same bytes, which would fail if diffusion errors carried
        // over from one picture to the next.
        EXPECT_EQ(a, EncodeFile(p, depth));
        DibLayout l;
        ASSERT_TRUE(MakeLayout(depth, 2049, 3, DibTarget::File, l));
        EXPECT_EQ(a.size(), l.TotalBytes(DibTarget::File));
    }
}

TEST(DibCore, RefusesBadDepthsAndSizes)
{
    DibLayout l;
    for (int depth : {0, 2, 3, 12, 23, 33})
        EXPECT_FALSE(MakeLayout(depth, 5, 5, DibTarget::File, l)) << depth;
    EXPECT_FALSE(MakeLayout(24, 0, 5, DibTarget::File, l));
    EXPECT_FALSE(MakeLayout(24, 5, 0, DibTarget::File, l));
    EXPECT_FALSE(MakeLayout(24, -5, 5, DibTarget::File, l));
    // The pixels take 32767 * 32767 * 4 = 4,294,705,156 bytes, so the total still fits the 32-bit
    // size field.
    EXPECT_TRUE(MakeLayout(32, 32767, 32767, DibTarget::File, l));  // just under 4 GiB
}

TEST(DibCore, MemoryFormHasNoFileHeaderAndStandardMasks)
{
    const Picture p = enctest::Gradient(5, 4);
    for (int depth : kDepths) {
        SCOPED_TRACE(depth);
        const std::vector<BYTE> file = EncodeFile(p, depth, DibTarget::File);
        const std::vector<BYTE> packed = EncodeFile(p, depth, DibTarget::Memory);
        if (depth != 16) {
            // Apart from depth 16, the memory form is the file without its first 14 bytes.
            EXPECT_EQ(packed, std::vector<BYTE>(file.begin() + 14, file.end()));
            continue;
        }
        // Header offsets are 14 lower than in a file, so compression is at 16. The masks fill
        // bytes 40 to 51 and the pixels start at 52, where the file has them at 54.
        EXPECT_EQ(U32(packed, 16), kCompressionBitfields);
        EXPECT_EQ(U32(packed, 40), 0xF800u);
        EXPECT_EQ(U32(packed, 44), 0x07E0u);
        EXPECT_EQ(U32(packed, 48), 0x001Fu);
        EXPECT_EQ(std::vector<BYTE>(packed.begin() + 52, packed.end()), std::vector<BYTE>(file.begin() + 54, file.end()));
    }
}

TEST(DibCore, EveryDepthReadsBackThroughImageMagick)
{
    if (!enctest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick missing";
    // A width of 37 leaves padding in the rows of each depth except 32, so a wrong stride would
    // show.
    const Picture p = enctest::Gradient(37, 11);
    for (int depth : kDepths) {
        SCOPED_TRACE(depth);
        std::vector<BYTE> f = EncodeFile(p, depth);
        // Expand must run before the rewrite, because it knows 5-6-5 by kCompressionR565 and would
        // read the bit-fields copy as 5-5-5.
        const Picture ours = Expand(f);
        if (depth == 16)
            f = R565AsBitfields(f);
        Picture magick;
        ASSERT_TRUE(ReadWithMagick(f, magick));
        ASSERT_EQ(magick.width, 37);
        ASSERT_EQ(magick.height, 11);
        if (depth == 15 || depth == 16) {
            // ImageMagick widens 5 and 6 bits by scaling; the stored bits agree.
            EXPECT_EQ(KeepTopBits(magick, depth).bgr, KeepTopBits(ours, depth).bgr);
            EXPECT_EQ(KeepTopBits(p, depth).bgr, KeepTopBits(ours, depth).bgr);
        } else {
            // Depths up to 8 are compared between the two readers but not with the source, as
            // diffusion changes the pixels. Depths 24 and 32 lose nothing and must also match the
            // source.
            EXPECT_EQ(magick.bgr, ours.bgr);
        }
        if (depth >= 24) {
            EXPECT_EQ(ours.bgr, p.bgr);
        }
    }
}
