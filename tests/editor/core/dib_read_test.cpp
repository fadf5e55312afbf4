// Reading DIB files and normalising them into the working formats.
#include <gtest/gtest.h>

#include "dib_fixtures.h"

using namespace fixtures;

namespace {

// Owns one image for the length of a test: it reads the bytes, normalises them unless told not to,
// and clears the image at the end. A failed read leaves kind at 0, so tests assert read before
// they look at anything else.
struct Loaded {
    TDib dib;
    int read = 0;
    int kind = 0;  // AdjustToFullcolor's bytes per pixel
    explicit Loaded(const Bytes& file, bool adjust = true)
    {
        read = Load(dib, file);
        if (read && adjust) kind = dib.AdjustToFullcolor();
    }
    ~Loaded() { dib.Clear(); }
    // Row y from the top, as bytes.
    Bytes row(int y)
    {
        std::uint8_t* p = dib.GetLinePointer(DWORD(y));
        // Counts only the picture's own bytes, without the row padding: 3 pixels at 24 bits give 9
        // bytes, not 12. The bytes are copied out before the unlock, as the pointer holds only
        // while the block is locked.
        Bytes r(p, p + dib.Header.biWidth * dib.Header.biBitCount / 8);
        GlobalUnlock(dib.hDib);
        return r;
    }
};

Bmp Rle8(std::int32_t w, std::int32_t h, Bytes data, std::vector<std::uint32_t> table)
{
    Bmp b;
    b.width = w, b.height = h, b.bits = 8, b.compression = 1;
    // The size has to be taken before data is moved into the picture below; afterwards the
    // vector's length could no longer be relied on.
    b.sizeImage = std::uint32_t(data.size());
    b.table = std::move(table);
    b.pixels = std::move(data);
    return b;
}

// Written as red, green, blue, but stored low byte first: entry 1, red, comes out as the pixel
// bytes 0, 0, 255.
const std::vector<std::uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x102030};

} // namespace

// A bare DIB has no offset field, so the reader has to work out the pixel position from the header
// and table. clrUsed stays 0 here, which at 8 bits means the full 256 entries.
TEST(DibRead, BarePackedDibTakesPixelsFromBehindTheTable)
{
    Bmp b;
    b.fileHeader = false;
    b.width = 3, b.height = 2, b.table = GreyRamp();
    b.pixels = {1, 2, 3, 0, 4, 5, 6, 0};  // bottom row first
    Loaded l(b.bytes());
    ASSERT_EQ(l.read, 1);
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.dib.Mode, MODE_GREY);
    EXPECT_EQ(l.row(0), (Bytes{4, 5, 6}));
    EXPECT_EQ(l.row(1), (Bytes{1, 2, 3}));
    EXPECT_EQ(l.dib.Header.biXPelsPerMeter, 2835);
}

// The old 12-byte header comes with three bytes per colour, while the block in memory has a
// 40-byte header and four bytes per colour, so the reader has to widen both.
TEST(DibRead, CoreHeaderTableIsSpreadIntoQuads)
{
    Bytes f = {'B', 'M'};
    // The size field is left 0 and the read must still succeed; the offset is 14 + 12 + 256 x 3 =
    // 794.
    Put32(f, 0), Put32(f, 0), Put32(f, 14 + 12 + 768);
    // In this header width and height are 16-bit values: 2 x 1 pixels, one plane, 8 bits.
    Put32(f, 12), Put16(f, 2), Put16(f, 1), Put16(f, 1), Put16(f, 8);
    // Entry i is blue i, green 255 - i, red 7, so each entry differs and a shifted copy shows up.
    for (int i = 0; i < 256; ++i) f.push_back(std::uint8_t(i)), f.push_back(std::uint8_t(255 - i)), f.push_back(7);
    f.insert(f.end(), {5, 250, 0, 0});
    Loaded raw(f, false);
    ASSERT_EQ(raw.read, 1);
    EXPECT_EQ(raw.dib.Header.biSize, 40u);
    EXPECT_EQ(raw.dib.Header.biClrUsed, 256u);
    // Quads start behind the 40-byte header. Entry 5 sits at 5 x 4 = 20 and entry 255 at 1020;
    // checking a low one and the last one catches a spread that drifts along the table.
    auto* table = static_cast<std::uint8_t*>(GlobalLock(raw.dib.hDib)) + 40;
    EXPECT_EQ((Bytes{table[20], table[21], table[22], table[23]}), (Bytes{5, 250, 7, 0}));
    EXPECT_EQ((Bytes{table[1020], table[1021], table[1022], table[1023]}), (Bytes{255, 0, 7, 0}));
    GlobalUnlock(raw.dib.hDib);
    // The table is not grey, so the picture becomes RGB from it.
    EXPECT_EQ(raw.dib.AdjustToFullcolor(), 3);
    EXPECT_EQ(raw.dib.Header.biBitCount, 24);
    EXPECT_EQ(raw.dib.Mode, MODE_RGB);
    // The pixels are the indexes 5 and 250, which the table turns into (5, 250, 7) and (250, 5,
    // 7).
    EXPECT_EQ(raw.row(0), (Bytes{5, 250, 7, 250, 5, 7}));
}

// The table decides the result: a grey one gives one byte per pixel, a coloured one three, while
// 1-bit files give grey in every case here. In those, 0x50 is 0101 in its high nibble, so the
// pixels take entries 0, 1, 0, 1; for 0x4040FF and 0x40FF40 the blue bytes are 255 and 64. In the
// 4-bit cases 0x12 0x30 reads as entries 1, 2, 3, 0. An index with no entry, such as 200 in a
// table of two, becomes black.
TEST(DibRead, IndexedFilesBecomeGreyOrRgbThroughTheirTable)
{
    struct Case {
        const char* what;
        unsigned bits;
        std::vector<std::uint32_t> table;
        Bytes pixels;  // one row of 4 pixels
        int kind;
        Bytes row;
    } cases[] = {
        // 1 bit: the blue component, whatever the colours.
        {"1-bit black and red", 1, {0x000000, 0xFF0000}, {0x50, 0, 0, 0}, 1, {0, 0, 0, 0}},
        {"1-bit two colours", 1, {0x4040FF, 0x40FF40}, {0x50, 0, 0, 0}, 1, {255, 64, 255, 64}},
        // 4 bits: high nibble for even columns.
        {"4-bit grey", 4, {0x000000, 0x111111, 0x222222, 0x333333}, {0x12, 0x30, 0, 0}, 1, {0x11, 0x22, 0x33, 0}},
        {"4-bit colour", 4, {0x000000, 0x0000FF, 0xFF0000}, {0x12, 0x00, 0, 0}, 3, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0}},
        {"8-bit colour", 8, kColours, {1, 2, 3, 4}, 3, {0, 0, 255, 0, 255, 0, 255, 0, 0, 0x30, 0x20, 0x10}},
        // A grey table that is not the identity ramp is mapped to levels.
        {"8-bit inverted grey", 8, {0xFFFFFF, 0xFEFEFE, 0x808080}, {0, 1, 2, 0}, 1, {255, 254, 128, 255}},
        {"8-bit index past the table", 8, {0x000000, 0x0A0A0A}, {1, 200, 1, 255}, 1, {10, 0, 10, 0}},
        {"8-bit identity ramp", 8, GreyRamp(), {9, 99, 199, 255}, 1, {9, 99, 199, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bmp b;
        // The count is stated to match the table, so the short tables here are announced as short.
        b.width = 4, b.height = 1, b.bits = c.bits, b.table = c.table, b.clrUsed = std::uint32_t(c.table.size());
        b.pixels = c.pixels;
        Loaded l(b.bytes());
        ASSERT_EQ(l.read, 1);
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_EQ(l.dib.Header.biBitCount, c.kind * 8);
        EXPECT_EQ(l.row(0), c.row);
        if (c.kind == 1) {  // a working grey image carries the identity ramp
            EXPECT_EQ(l.dib.CheckBits(), 1);
        }
    }
}

// Pixels of 24 and 32 bits pass through unchanged; what has to go is whatever lies between the
// header and the pixels.
TEST(DibRead, DeepFilesKeepTheirBytes)
{
    Bmp cmyk;
    // Two pixels of four bytes fill the row exactly, so there is no padding to tell apart from the
    // data.
    cmyk.width = 2, cmyk.height = 1, cmyk.bits = 32, cmyk.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    Loaded k(cmyk.bytes());
    ASSERT_EQ(k.read, 1);
    EXPECT_EQ(k.kind, 4);
    EXPECT_EQ(k.dib.Mode, MODE_CMYK);
    EXPECT_EQ(k.row(0), cmyk.pixels);

    // 32-bit bitfields: the masks are skipped and the data kept as inks.
    Bmp bf = cmyk;
    // Three masks add 12 bytes, so the computed offset is 66 instead of 54. A reader that ignored
    // them would take mask bytes for the first pixels.
    bf.compression = 3;
    bf.table = {0x00FF0000, 0x0000FF00, 0x000000FF};  // the three masks sit where a table would
    Loaded f(bf.bytes());
    ASSERT_EQ(f.read, 1);
    EXPECT_EQ(f.kind, 4);
    EXPECT_EQ(f.dib.Header.biCompression, 0u);
    EXPECT_EQ(f.row(0), cmyk.pixels);

    // A 24-bit file with a table: the working image has none.
    Bmp pal;
    // Two quads move the pixels to offset 62. The normalised header must say 0 colours, since code
    // that adds 4 x biClrUsed to find the pixels would otherwise start 8 bytes too late.
    pal.width = 1, pal.height = 1, pal.bits = 24, pal.clrUsed = 2, pal.table = {0x123456, 0x654321};
    pal.pixels = {9, 8, 7, 0};
    Loaded p(pal.bytes());
    ASSERT_EQ(p.read, 1);
    EXPECT_EQ(p.kind, 3);
    EXPECT_EQ(p.dib.Header.biClrUsed, 0u);
    EXPECT_EQ(p.row(0), (Bytes{9, 8, 7}));
}

// 16-bit files become 24-bit RGB in their colours (the viewer's unpacking:
// red's low bits carry green's top bits), never a black picture.
TEST(DibRead, SixteenBitFilesBecomeRgbInTheirColours)
{
    const std::uint32_t kR565 = 0x35363552;
    struct Case {
        const char* what;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks; // written where a table would be
        Bytes rowBgr; // of the words 0x07E0, 0x001F, 0xFFFF
    } cases[] = {
        {"5-5-5", 0, {}, {0x00, 0xF8, 0x0F, 0xF8, 0x00, 0x00, 0xF8, 0xF8, 0xFF}},
        {"bit fields 5-5-5", 3, {0x7C00, 0x03E0, 0x001F}, {0x00, 0xF8, 0x0F, 0xF8, 0x00, 0x00, 0xF8, 0xF8, 0xFF}},
        {"bit fields 5-6-5", 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xFC, 0x07, 0xF8, 0x00, 0x00, 0xF8, 0xFC, 0xFF}},
        {"R565", kR565, {}, {0x00, 0xFC, 0x07, 0xF8, 0x00, 0x00, 0xF8, 0xFC, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bmp b;
        b.width = 3, b.height = 2, b.bits = 16, b.compression = c.compression, b.table = c.masks;
        // Each row is 6 bytes of pixels and 2 of padding, while the 24-bit result takes 9 and 3.
        // Two equal rows therefore expose a conversion that uses one row length for both sides.
        b.pixels = {0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0, 0, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0, 0};
        Loaded l(b.bytes());
        ASSERT_EQ(l.read, 1);
        EXPECT_EQ(l.kind, 3);
        EXPECT_EQ(l.dib.Header.biBitCount, 24);
        EXPECT_EQ(l.dib.Header.biCompression, 0u);
        EXPECT_EQ(l.dib.Header.biWidth, 3);
        EXPECT_EQ(l.row(0), c.rowBgr);
        EXPECT_EQ(l.row(1), c.rowBgr);
    }
    // Masks that are neither: refused rather than shown in wrong colours.
    Bmp odd;
    // These masks are four bits wide each and match neither 5-5-5 nor 5-6-5.
    odd.width = 1, odd.height = 1, odd.bits = 16, odd.compression = 3, odd.table = {0xF000, 0x0F00, 0x00F0};
    odd.pixels = {1, 2, 0, 0};
    TDib d;
    EXPECT_EQ(Load(d, odd.bytes()), 0);
    EXPECT_EQ(d.hDib, 0);
}

// A file must hold the colour table it announces; one merely shorter than
// the bit count allows is read, its missing entries black.
TEST(DibRead, ColourTablesTheFileDoesNotHoldFailTheRead)
{
    // The stated count and the number of entries really written are separate arguments, so that
    // they can disagree. Entry i is 0x102030 x (i + 1): entry 1 is 0x204060 and entry 3 is
    // 0x4080C0.
    auto indexed = [](std::uint32_t clrUsed, std::size_t entries) {
        Bmp b;
        b.width = 2, b.height = 1, b.bits = 8, b.clrUsed = clrUsed, b.pixels = {1, 3, 0, 0};
        for (std::size_t i = 0; i < entries; ++i) b.table.push_back(0x102030u * std::uint32_t(i + 1));
        return b;
    };
    // With 16 colours stated and 4 written, the pixels start at 54 + 16 = 70, but the table would
    // need to reach 54 + 64 = 118.
    struct Case {
        const char* what;
        Bytes file;
    } refused[] = {
        {"300 colours", indexed(300, 300).bytes()},
        {"257 colours", indexed(257, 257).bytes()},
        {"300 colours at 24 bits",
            [&] {
                // At 24 bits the table is not needed to show the picture, yet a count of 300 is
                // still refused.
                Bmp b = indexed(300, 300);
                b.bits = 24, b.pixels = Bytes(8, 7);
                return b.bytes();
            }()},
        {"16 colours stated, 4 before the pixels", indexed(16, 4).bytes()},
        {"pixels offset inside the header",
            [&] {
                Bmp b = indexed(4, 4);
                // The two headers end at 54, so an offset of 30 points into the header itself.
                b.offBits = 30;
                return b.bytes();
            }()},
        {"bare DIB whose table runs past the end",
            [&] {
                // 200 entries need 800 bytes behind the header, and with the pixels cleared the
                // file holds only 16.
                Bmp b = indexed(200, 4);
                b.fileHeader = false, b.pixels.clear();
                return b.bytes();
            }()},
        {"no colours at all",
            [&] {
                // A count of 0 implies 256 colours at 8 bits, but the pixels follow the header
                // directly, so there is no entry to use.
                Bmp b = indexed(0, 0);
                return b.bytes();
            }()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // The count is compared after the failed read, so a block allocated on the way and not
        // released would fail the test.
        std::size_t blocks = ts::kernel::GlobalBlockCount();
        TDib d;
        EXPECT_EQ(Load(d, c.file), 0);
        EXPECT_EQ(d.hDib, 0);
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    }
    // Present but short: stated as 4, or implied and ending at the pixels.
    for (std::uint32_t clrUsed : {4u, 0u}) {
        SCOPED_TRACE(clrUsed);
        Loaded l(indexed(clrUsed, 4).bytes());
        ASSERT_EQ(l.read, 1);
        EXPECT_EQ(l.kind, 3);
        EXPECT_EQ(l.row(0), (Bytes{0x60, 0x40, 0x20, 0xC0, 0x80, 0x40})); // entries 1 and 3
    }
}

// A negative height means that the first row in the file is the top one. The image in memory is
// always bottom-up, so the rows are turned round and the height becomes positive.
TEST(DibRead, TopDownRowsAreStoredBottomUp)
{
    Bmp b;
    // Each row is one pixel of three equal bytes and one byte of padding, and its value is its
    // number from the top.
    b.width = 1, b.height = -3, b.bits = 24, b.pixels = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    Loaded l(b.bytes());
    ASSERT_EQ(l.read, 1);
    EXPECT_EQ(l.dib.Header.biHeight, 3);
    EXPECT_EQ(l.row(0), (Bytes{1, 1, 1}));
    EXPECT_EQ(l.row(2), (Bytes{3, 3, 3}));
}

// Follows the position through every kind of code. The run and the literal fill columns 0 to 3 of
// the bottom row; the end of line moves to column 0 of the middle row; the delta then goes to
// column 3 of the top row, where a single pixel is drawn. Pixels the data jumps over must come out
// black.
TEST(DibRead, Rle8RunsLiteralsAndDeltas)
{
    // 4 x 3, non-grey table so the destination is 24-bit.
    Bytes data = {
        2, 1,           // two pixels of 1
        0, 3, 2, 3, 4, 0,  // literal 2, 3, 4 plus a pad byte
        0, 0,           // end of line
        0, 2, 3, 1,     // delta: 3 right, 1 row on
        1, 2,           // one pixel of 2 at column 3 of the top row
        0, 1,           // end of bitmap
        5, 4,           // never reached
    };
    // Loaded without normalising, so that the size field can be checked while it still counts the
    // 20 coded bytes.
    Loaded l(Rle8(4, 3, data, kColours).bytes(), false);
    ASSERT_EQ(l.read, 1);
    EXPECT_EQ(l.dib.Header.biSizeImage, data.size());
    EXPECT_EQ(l.dib.AdjustToFullcolor(), 3);
    const Bytes black = {0, 0, 0}, red = {0, 0, 255}, green = {0, 255, 0}, blue = {255, 0, 0};
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    EXPECT_EQ(l.row(2), cat({red, red, green, blue}));  // bottom row; the literal's 4th pixel is cut
    EXPECT_EQ(l.row(1), cat({black, black, black, black}));
    EXPECT_EQ(l.row(0), cat({black, black, black, green}));
}

// With a grey table the decoder writes the entry's level directly, one byte per pixel. In RLE4 a
// run alternates the two nibbles of its byte, high one first, and a literal takes its nibbles in
// order.
TEST(DibRead, Rle8GreyWritesLevelsAndRle4AlternatesNibbles)
{
    Loaded g(Rle8(3, 1, {3, 200, 0, 1}, GreyRamp()).bytes());
    ASSERT_EQ(g.read, 1);
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.dib.Header.biCompression, 0u);
    EXPECT_EQ(g.row(0), (Bytes{200, 200, 200}));

    Bmp b;
    b.width = 8, b.height = 2, b.bits = 4, b.compression = 2;
    b.table = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
    // The run of 5 and the literal of 3 fill the 8 columns. Three nibbles take two bytes, the last
    // nibble unused, and need no pad byte; five nibbles take three bytes and do need one. The
    // second row ends after 5 pixels, so its last three stay 0.
    b.pixels = {5, 0x12,               // 1 2 1 2 1
                0, 3, 0x34, 0x50,      // literal 3 4 5, padded to a word
                0, 0,                  // end of line
                0, 5, 0x54, 0x32, 0x10, 0,  // literal 5 4 3 2 1
                0, 1};
    b.sizeImage = std::uint32_t(b.pixels.size());
    Loaded l(b.bytes());
    ASSERT_EQ(l.read, 1);
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.row(1), (Bytes{0x11, 0x22, 0x11, 0x22, 0x11, 0x33, 0x44, 0x55}));
    EXPECT_EQ(l.row(0), (Bytes{0x55, 0x44, 0x33, 0x22, 0x11, 0, 0, 0}));
}

// The pictures are 2 x 2, so nearly any count runs over an edge. Pixels beyond the row are dropped
// and do not spill into the next one, and data that stops early keeps what was decoded: the
// literal of 9 with one byte left gives 4, then 0.
TEST(DibRead, HostileRunLengthDataStaysInsideThePicture)
{
    // Each decodes without writing outside the block (the sanitizers watch)
    // and leaves the rows it reached. RLE4 pictures here are grey with
    // entry i = 17 i, RLE8 ones carry the identity ramp.
    struct Case {
        const char* what;
        unsigned bits;
        Bytes data;
        Bytes bottomRow;
    } cases[] = {
        {"run past the row end", 8, {200, 1, 0, 0, 1, 2, 0, 1}, {1, 1}},
        {"literal past the row end", 8, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, {1, 2}},
        {"delta past the bottom", 8, {0, 2, 255, 255, 9, 1, 0, 0, 9, 1, 0, 1}, {0, 0}},
        {"end of line past the last row", 8, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {0, 0}},
        {"no end of bitmap", 8, {1, 3}, {3, 0}},
        {"literal cut by the end of data", 8, {0, 9, 4}, {4, 0}},
        {"delta cut by the end of data", 8, {1, 2, 0, 2}, {2, 0}},
        {"runs without end of line", 8, Bytes(4000, 255), {255, 255}},
        {"rle4 run past the row end", 4, {255, 0x12, 0, 1}, {17, 34}},
        {"rle4 literal past the row end", 4, {0, 7, 0x34, 0x56, 0x70, 0, 0, 1}, {51, 68}},
        {"rle4 literal cut by the end of data", 4, {0, 6, 0x21}, {34, 17}},
        {"rle4 delta past the right edge", 4, {0, 2, 200, 0, 2, 0x11, 0, 1}, {0, 0}},
    };
    std::vector<std::uint32_t> grey16;
    for (int i = 0; i < 16; ++i) grey16.push_back(std::uint32_t(17 * i) * 0x010101u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The helper marks the picture as RLE8, so the 4-bit cases correct both the bit count and
        // the compression afterwards.
        Bmp b = Rle8(2, 2, c.data, c.bits == 8 ? GreyRamp() : grey16);
        if (c.bits == 4) b.bits = 4, b.compression = 2;
        Loaded l(b.bytes());
        ASSERT_EQ(l.read, 1);
        ASSERT_EQ(l.kind, 1);
        // Row 1 from the top is the bottom row of two, the first one the decoder fills.
        EXPECT_EQ(l.row(1), c.bottomRow);
    }
}

// Every case but the first starts from a valid 2 x 2 grey picture and spoils it, so the refusal
// can be put down to that change. Rows are padded to 4 bytes, which is why 8 pixel bytes are just
// enough and 7 are not.
TEST(DibRead, RefusesHostileHeadersBeforeAllocating)
{
    auto grey = [] {
        Bmp b;
        b.width = 2, b.height = 2, b.table = GreyRamp(), b.pixels = Bytes(8, 1);
        return b;
    };
    // Takes a fresh copy for each case, so one change cannot carry over to the next.
    auto with = [&](auto change) {
        Bmp b = grey();
        change(b);
        return b.bytes();
    };
    // Byte 14 is the low byte of the header size, right behind the file header. A table count of
    // 0x40000000 times 4 bytes is exactly 2^32, which becomes 0 in 32-bit arithmetic and would
    // pass a size check done that way.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"shorter than 14 bytes", Bytes{'B', 'M', 0, 0}},
        {"header size 41", [&] { Bytes f = grey().bytes(); f[14] = 41; return f; }()},
        {"header size 108", [&] { Bytes f = grey().bytes(); f[14] = 108; return f; }()},
        {"width 0", with([](Bmp& b) { b.width = 0; })},
        {"width past 32767", with([](Bmp& b) { b.width = 40000; })},
        {"height past 32767", with([](Bmp& b) { b.height = 32768; })},
        {"width x height past 32 bits", with([](Bmp& b) { b.width = 32767, b.height = 32767, b.bits = 32, b.table.clear(); })},
        {"table count 0x40000000", with([](Bmp& b) { b.clrUsed = 0x40000000, b.fileHeader = false; })},
        {"bit count 0", with([](Bmp& b) { b.bits = 0; })},
        {"bit count 64", with([](Bmp& b) { b.bits = 64, b.table.clear(); })},
        {"pixels past the end", with([](Bmp& b) { b.pixels.resize(7); })},
        {"offset past the end", with([](Bmp& b) { b.offBits = 100000; })},
        {"rle at 24 bits", with([](Bmp& b) { b.bits = 24, b.compression = 1, b.table.clear(); })},
        {"rle4 at 8 bits", with([](Bmp& b) { b.compression = 2; })},
        {"rle stored top-down", with([](Bmp& b) { b.compression = 1, b.height = -2, b.pixels = {0, 1}; })},
        {"rle size past the end", with([](Bmp& b) { b.compression = 1, b.sizeImage = 5000; })},
        {"jpeg compression", with([](Bmp& b) { b.bits = 24, b.compression = 4, b.table.clear(); })},
        {"table past the end", with([](Bmp& b) { b.clrUsed = 256, b.table.resize(10), b.pixels.clear(); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t blocks = ts::kernel::GlobalBlockCount();
        TDib d;
        EXPECT_EQ(Load(d, c.file), 0);
        EXPECT_EQ(d.hDib, 0);
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    }
}

// A row of 3 pixels is 9 bytes padded to 12, so two rows take 24, whatever the file states.
// Trusting the 4 would make the block too small for its rows.
TEST(DibRead, UncompressedSizeComesFromTheDimensionsNotTheHeader)
{
    Bmp b;
    b.width = 3, b.height = 2, b.bits = 24, b.sizeImage = 4;  // far too small
    b.pixels = Bytes(24, 0x5A);
    Loaded l(b.bytes());
    ASSERT_EQ(l.read, 1);
    EXPECT_EQ(l.dib.Header.biSizeImage, 24u);
    EXPECT_EQ(l.row(0), Bytes(9, 0x5A));
}

// The file is stored in capitals and opened in small letters, so the path lookup has to ignore
// case even where the host file system does not.
TEST(DibRead, ReadFileOpensDosPaths)
{
    TempDrive drive;
    Bmp b;
    b.width = 2, b.height = 1, b.bits = 24, b.pixels = {1, 2, 3, 4, 5, 6, 0, 0};
    drive.write("PIC.BMP", b.bytes());
    TDib d;
    std::string path = TempDrive::dos("pic.bmp");
    ASSERT_EQ(d.ReadFile(path.data()), 1);
    // The second pixel is stored as blue 4, green 5, red 6, so RGB takes them in reverse.
    EXPECT_EQ(d.GetPixel(POINT{1, 0}), RGB(6, 5, 4));
    d.Clear();
    std::string missing = TempDrive::dos("NONE.BMP");
    EXPECT_EQ(d.ReadFile(missing.data()), 0);
    // A failed open must leave the image empty, not holding an old or partial block.
    EXPECT_EQ(d.hDib, 0);
}
