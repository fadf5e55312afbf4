// The image record: allocation, adoption, addressing, pixel access, the
// grey weighting, classification and the two-image helpers.
#include <gtest/gtest.h>

#include "dib_fixtures.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

using namespace fixtures;

namespace {

// A TDib pairs a copy of the bitmap header with a global memory block holding header, colour table
// and rows, and these tests check that the two agree. This wrapper allocates a block and frees it
// through Clear at the end of the scope. Methods that return a pointer into the block leave it
// locked, so the tests pair each such call with a GlobalUnlock. Calls on an image without a block
// must fail with 0, null or all ones.
struct Image {
    TDib dib;
    Image(unsigned short bits, DWORD w, DWORD h) : dib(bits, w, h) {}
    ~Image() { dib.Clear(); }
};

// Locks the block and returns its start, which is the header. The caller owes one GlobalUnlock per
// call.
std::uint8_t* Block(TDib& d) { return static_cast<std::uint8_t*>(GlobalLock(d.hDib)); }

} // namespace

TEST(TDibAllocate, LaysOutHeaderTableAndRows)
{
    struct Case {
        unsigned short bits;
        DWORD w, h;
        // Rows are padded to a multiple of 4 bytes: three 24-bit pixels take 9 bytes and become
        // 12, and 33 one-bit pixels take 5 and become 8. The block is the 40-byte header, 4 bytes
        // per table entry and the rows, so the first case needs 40 + 0 + 24 = 64.
        DWORD lineBytes, sizeImage, clrUsed, blockBytes;
        int mode;
    } cases[] = {
        {24, 3, 2, 12, 24, 0, 64, MODE_RGB},       {8, 1, 1, 4, 4, 256, 40 + 1024 + 4, MODE_GREY},
        {4, 5, 1, 4, 4, 16, 40 + 64 + 4, MODE_GREY}, {16, 3, 1, 8, 8, 16, 40 + 64 + 8, MODE_GREY},
        {32, 2, 2, 8, 16, 0, 56, MODE_CMYK},       {1, 33, 1, 8, 8, 2, 40 + 8 + 8, MODE_GREY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Image img(c.bits, c.w, c.h);
        TDib& d = img.dib;
        ASSERT_NE(d.hDib, 0);
        EXPECT_EQ(d.LineBytes, c.lineBytes);
        EXPECT_EQ(d.Header.biSizeImage, c.sizeImage);
        EXPECT_EQ(d.Header.biClrUsed, c.clrUsed);
        EXPECT_EQ(GlobalSize(d.hDib), c.blockBytes);
        EXPECT_EQ(d.Mode, c.mode);
        EXPECT_EQ(d.Rect.right, std::int16_t(c.w));
        EXPECT_EQ(d.Rect.bottom, std::int16_t(c.h));
        std::uint8_t* p = Block(d);
        // The header at the start of the block must equal the object's own copy byte for byte.
        EXPECT_EQ(std::memcmp(p, &d.Header, 40), 0);
        for (DWORD i = 0; i < c.clrUsed; ++i) {
            std::uint32_t entry;
            std::memcpy(&entry, p + 40 + 4 * i, 4);
            // Only the 8-bit table is filled (the grey ramp); others stay zero.
            EXPECT_EQ(entry, c.bits == 8 ? i * 0x010101u : 0u) << i;
        }
        GlobalUnlock(d.hDib);
    }
}

TEST(TDibAllocate, RefusesSizesPastTheLimitWithoutABlock)
{
    // Rect stores the size in 16-bit signed fields, so 32767 is the largest side they can hold. A
    // zero side is refused too.
    for (auto [w, h] : {std::pair<DWORD, DWORD>{0, 5}, {5, 0}, {32768, 1}, {1, 40000}}) {
        TDib d;
        EXPECT_EQ(d.Allocate(24, w, h), 0);
        EXPECT_EQ(d.hDib, 0);
    }
}

TEST(TDibSetHandle, AdoptsAValidBlockAndFillsTheTableCount)
{
    Image src(8, 4, 3);
    // A block whose header leaves biClrUsed 0: the object fills it in, the
    // block keeps 0.
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(Block(src.dib));
    h->biClrUsed = 0;
    GlobalUnlock(src.dib.hDib);
    HGLOBAL block = src.dib.hDib;
    // The source gives up the block here. Otherwise its destructor would free memory that d has
    // adopted.
    src.dib.hDib = 0;

    TDib d;
    ASSERT_EQ(d.SetHandle(block), 1);
    EXPECT_EQ(d.hDib, block);
    EXPECT_EQ(d.Header.biClrUsed, 256u);
    EXPECT_EQ(reinterpret_cast<BITMAPINFOHEADER*>(Block(d))->biClrUsed, 0u);
    GlobalUnlock(block);
    EXPECT_EQ(d.LineBytes, 4u);
    EXPECT_EQ(d.Mode, MODE_GREY);
    // Adopting the block it already owns keeps it (and does not free it).
    EXPECT_EQ(d.SetHandle(block), 1);
    // A freed handle would report size 0.
    EXPECT_NE(GlobalSize(block), 0u);
    d.Clear();
}

TEST(TDibSetHandle, RefusesBlocksThatDoNotHoldWhatTheirHeaderSays)
{
    // The block size is chosen independently of the header, so a header can promise more than the
    // block holds. GHND zero-fills whatever follows the header.
    auto makeBlock = [](BITMAPINFOHEADER h, DWORD size) {
        HGLOBAL b = GlobalAlloc(GHND, size);
        std::memcpy(GlobalLock(b), &h, sizeof h);
        GlobalUnlock(b);
        return b;
    };
    // Ten 24-bit pixels take 30 bytes, padded to 32, so this header needs 40 + 10 x 32 = 360
    // bytes. The truncated case below offers 359.
    BITMAPINFOHEADER good{40, 10, 10, 1, 24, 0, 0, 0, 0, 0, 0};
    struct Case {
        // Each case breaks one rule. The huge table is picked for overflow: 0x40000000 entries of
        // 4 bytes are 2^32 bytes, which wraps to 0 in 32-bit arithmetic and would then seem to
        // fit.
        const char* what;
        BITMAPINFOHEADER h;
        DWORD size;
    } cases[] = {
        {"truncated rows", good, 40 + 10 * 32 - 1},
        {"header size", {12, 10, 10, 1, 24, 0, 0, 0, 0, 0, 0}, 4000},
        {"huge width", {40, 100000, 1, 1, 24, 0, 0, 0, 0, 0, 0}, 4000},
        {"negative height", {40, 10, -10, 1, 24, 0, 0, 0, 0, 0, 0}, 4000},
        {"huge table", {40, 1, 1, 1, 8, 0, 0, 0, 0, 0x40000000, 0}, 4000},
        {"rle at 24 bits", {40, 10, 10, 1, 24, 1, 10, 0, 0, 0, 0}, 4000},
        {"rle data past the block", {40, 10, 10, 1, 8, 1, 5000, 0, 0, 0, 0}, 4000},
        {"bitfield masks", {40, 10, 10, 1, 32, 3, 400, 0, 0, 0, 0}, 4000},
    };
    // This image already owns a block, so the loop also shows that a failed SetHandle leaves the
    // old block and header in place.
    Image keep(8, 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HGLOBAL b = makeBlock(c.h, c.size);
        HGLOBAL before = keep.dib.hDib;
        EXPECT_EQ(keep.dib.SetHandle(b), 0);
        EXPECT_EQ(keep.dib.hDib, before);
        EXPECT_EQ(keep.dib.Header.biBitCount, 8);
        // A refused block still belongs to the caller.
        GlobalFree(b);
    }
    TDib d;
    EXPECT_EQ(d.SetHandle(0), 0);
    // Exactly the 360 bytes needed, the smallest block that passes. Once adopted, it is freed by
    // Clear and not by the test.
    HGLOBAL ok = makeBlock(good, 40 + 10 * 32);
    EXPECT_EQ(d.SetHandle(ok), 1);
    d.Clear();
}

TEST(TDibAddressing, RowsFromTheTopAndClampedPoints)
{
    Image img(24, 3, 2);
    TDib& d = img.dib;
    // The pixels start right after the header, since 24-bit images have no table. The address is
    // kept past the unlock for comparison only.
    std::uint8_t* base = Block(d) + 40;
    GlobalUnlock(d.hDib);
    // Row 0 is the top row, stored last.
    EXPECT_EQ(d.GetLinePointer(0), base + 12);
    EXPECT_EQ(d.GetLinePointer(1), base);
    // Rows past either end give the start of the pixels, which is the bottom row. GetPointer below
    // instead clamps to the nearest pixel, so (-5, -5) lands in the top row and (3, 2) becomes (2,
    // 1).
    EXPECT_EQ(d.GetLinePointer(DWORD(-1)), base);  // row -1: the start of the pixels
    EXPECT_EQ(d.GetLinePointer(65535), base);
    EXPECT_EQ(d.GetLinePointer(7), base);
    EXPECT_EQ(d.GetPointer(2, 0), base + 12 + 6);
    EXPECT_EQ(d.GetPointer(-5, -5), base + 12);
    EXPECT_EQ(d.GetPointer(3, 2), base + 6);
    // Five GetLinePointer and three GetPointer calls each left one lock.
    for (int i = 0; i < 8; ++i) GlobalUnlock(d.hDib);  // one unlock per call
    EXPECT_EQ(GlobalFlags(d.hDib) & GMEM_LOCKCOUNT, 0);
    // A first argument of 0 stands for the full width of 3 pixels, or 9 bytes, and 2 stands for 6
    // bytes. The second argument chooses whether that is subtracted from the 12-byte row or added
    // to it.
    EXPECT_EQ(d.GetLineOffset(0, 0), 12 - 9);
    EXPECT_EQ(d.GetLineOffset(0, 1), 12 + 9);
    EXPECT_EQ(d.GetLineOffset(2, 0), 12 - 6);
    TDib empty;
    EXPECT_EQ(empty.GetLinePointer(0), nullptr);
    EXPECT_EQ(empty.GetPointer(0, 0), nullptr);
}

TEST(TDibPixels, PackedColoursPerDepth)
{
    Image rgb(24, 2, 2), grey(8, 2, 2), cmyk(32, 2, 2);
    std::uint8_t* p = rgb.dib.GetPointer(0, 0);
    p[0] = 10, p[1] = 20, p[2] = 30;
    GlobalUnlock(rgb.dib.hDib);
    // The packed colour has red in the low byte, the reverse of memory order: bytes 10, 20, 30
    // become 0x0A, 0x14, 0x1E from high to low.
    EXPECT_EQ(rgb.dib.GetPixel(POINT{0, 0}), 0x000A141Eu);

    *grey.dib.GetPointer(1, 1) = 7;
    GlobalUnlock(grey.dib.hDib);
    EXPECT_EQ(grey.dib.GetPixel(POINT{1, 1}), 0x070707u);

    p = cmyk.dib.GetPointer(1, 0);  // K, Y, M, C in memory
    p[0] = 1, p[1] = 2, p[2] = 3, p[3] = 4;
    GlobalUnlock(cmyk.dib.hDib);
    // For 32 bits the first memory byte, K, becomes the highest byte and C the lowest.
    EXPECT_EQ(cmyk.dib.GetPixel(POINT{1, 0}), 0x01020304u);

    // Writing puts each packing back into memory order.
    ASSERT_EQ(cmyk.dib.SetPixel(POINT{0, 1}, 0x44332211u), 1);
    p = cmyk.dib.GetPointer(0, 1);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0x44, 0x33, 0x22, 0x11}));
    GlobalUnlock(cmyk.dib.hDib);
    ASSERT_EQ(rgb.dib.SetPixel(POINT{1, 1}, RGB(1, 2, 3)), 1);
    p = rgb.dib.GetPointer(1, 1);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{3, 2, 1}));
    GlobalUnlock(rgb.dib.hDib);
    // A grey image keeps only the low byte of the colour, here 0x56, and reads it back in all
    // three channels.
    ASSERT_EQ(grey.dib.SetPixel(POINT{0, 0}, 0x123456u), 1);
    EXPECT_EQ(grey.dib.GetPixel(POINT{0, 0}), 0x565656u);

    // Points outside are clamped: (w, h) is the bottom-right pixel.
    EXPECT_EQ(rgb.dib.GetPixel(POINT{2, 2}), RGB(1, 2, 3));
    EXPECT_EQ(rgb.dib.GetPixel(POINT{-5, -5}), 0x000A141Eu);
    TDib empty;
    // All ones marks failure and cannot be mistaken for a 24-bit colour, whose top byte is 0.
    EXPECT_EQ(empty.GetPixel(POINT{0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(empty.SetPixel(POINT{0, 0}, 0), 0);
}

TEST(TDibPixels, MaskWeightsBlendEachByte)
{
    // The result is old + (new - old) x weight / 255. In the last case 0x32 is 50, so 200 - 150 x
    // 100 / 255 = 141.2, stored as 141.
    struct Case {
        int weight;
        int old;
        DWORD colour;
        int expect;
    } cases[] = {
        {0, 40, 0xFFFFFF, 40}, {255, 40, 0x000000, 0}, {128, 0, 0xFFFFFF, 128}, {1, 255, 0x000000, 254}, {100, 200, 0x323232, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        Image img(24, 2, 2), mask(8, 2, 2);
        std::uint8_t* p = img.dib.GetPointer(1, 0);
        p[0] = p[1] = p[2] = std::uint8_t(c.old);
        GlobalUnlock(img.dib.hDib);
        *mask.dib.GetPointer(1, 0) = std::uint8_t(c.weight);
        GlobalUnlock(mask.dib.hDib);
        ASSERT_EQ(img.dib.SetPixel(POINT{1, 0}, c.colour, &mask.dib), 1);
        // Multiplying by 0x010101 repeats the expected byte in all three channels.
        EXPECT_EQ(img.dib.GetPixel(POINT{1, 0}), DWORD(c.expect) * 0x010101u);
        // The neighbour under weight 0 is untouched.
        img.dib.SetPixel(POINT{0, 0}, c.colour, &mask.dib);
        EXPECT_EQ(img.dib.GetPixel(POINT{0, 0}), 0u);
    }
    Image img(8, 1, 1);
    TDib noMask;
    // A mask without a block makes the call fail; it is not treated as no mask.
    EXPECT_EQ(img.dib.SetPixel(POINT{0, 0}, 1, &noMask), 0);
}

TEST(TDibGrey, WeightsSumTo256AndInksGoThroughTheInkModel)
{
    EXPECT_EQ(TDib::GetGreyVal(BYTE(255), BYTE(255), BYTE(255)), 255);
    EXPECT_EQ(TDib::GetGreyVal(BYTE(0), BYTE(0), BYTE(0)), 0);
    // Red weighs 77, green 150 and blue 29, which add up to 256, so white stays 255. The 128
    // rounds the division: 10, 20, 30 gives 4768 / 256 = 18.
    EXPECT_EQ(TDib::GetGreyVal(BYTE(255), BYTE(0), BYTE(0)), (77 * 255 + 128) / 256);
    EXPECT_EQ(TDib::GetGreyVal(BYTE(0), BYTE(0), BYTE(255)), (29 * 255 + 128) / 256);
    EXPECT_EQ(TDib::GetGreyVal(BYTE(10), BYTE(20), BYTE(30)), (770 + 3000 + 870 + 128) / 256);
    // c, m, y, k in that order: no ink is white, black ink alone is grey.
    EXPECT_EQ(TDib::GetGreyVal(BYTE(0), BYTE(0), BYTE(0), BYTE(0)), 255);
    EXPECT_EQ(TDib::GetGreyVal(BYTE(0), BYTE(0), BYTE(0), BYTE(155)), 100);
    // Coloured inks are converted to RGB first and then weighted like any other colour.
    DWORD rgb = KvtCmykToRgb(255, 0, 0, 0);
    EXPECT_EQ(TDib::GetGreyVal(BYTE(255), BYTE(0), BYTE(0), BYTE(0)),
              TDib::GetGreyVal(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

TEST(TDibCheckBits, ClassifiesTablesAndDepths)
{
    // Results: 1 is an 8-bit image with the identity ramp, 8 another grey or one-bit image, 24 a
    // table with real colour, and 3 and 4 are the 24-bit and 32-bit depths.
    auto classify = [](unsigned short bits, auto setup) {
        Image img(bits, 4, 2);
        setup(img.dib);
        return img.dib.CheckBits();
    };
    auto entry = [](TDib& d, int i, BYTE b, BYTE g, BYTE r) {
        auto* t = reinterpret_cast<RGBQUAD*>(static_cast<std::uint8_t*>(GlobalLock(d.hDib)) + 40);
        t[i] = RGBQUAD{b, g, r, 0};
        GlobalUnlock(d.hDib);
    };
    auto none = [](TDib&) {};
    EXPECT_EQ(classify(8, none), 1);                                          // identity ramp
    EXPECT_EQ(classify(8, [&](TDib& d) { entry(d, 9, 10, 10, 200); }), 24);  // one colour
    EXPECT_EQ(classify(8, [&](TDib& d) { entry(d, 9, 77, 77, 77); }), 8);    // grey, not the ramp
    // Steps of 17 spread the 16 entries evenly over 0 to 255, so the whole table is grey.
    EXPECT_EQ(classify(4, [&](TDib& d) {
                  for (int i = 0; i < 16; ++i) entry(d, i, BYTE(17 * i), BYTE(17 * i), BYTE(17 * i));
              }),
              8);
    EXPECT_EQ(classify(1, [&](TDib& d) { entry(d, 1, 0, 0, 255); }), 8);  // whatever its colours
    EXPECT_EQ(classify(24, none), 3);
    EXPECT_EQ(classify(32, none), 4);
    // Only the object's header is changed, not the one in the block. Compression alone turns the
    // ramp's 1 into 8.
    EXPECT_EQ(classify(8, [](TDib& d) { d.Header.biCompression = 1; }), 8);  // RLE8 with the ramp
}

TEST(TDibCalc, ModesPairDepths)
{
    // Counting 8, 24 and 32 bits as 0, 1 and 2, the mode is the called image's number plus 3 times
    // the argument's. So 8-bit called with 32-bit gives 0 + 3 x 2 = 6, and swapping the two
    // changes the result.
    Image g(8, 1, 1), c(24, 1, 1), k(32, 1, 1), other(16, 1, 1);
    EXPECT_EQ(g.dib.GetCalcMode(&g.dib), 0);
    EXPECT_EQ(c.dib.GetCalcMode(&c.dib), 4);
    EXPECT_EQ(k.dib.GetCalcMode(&k.dib), 8);
    EXPECT_EQ(c.dib.GetCalcMode(&g.dib), 1);
    EXPECT_EQ(g.dib.GetCalcMode(&k.dib), 6);
    EXPECT_EQ(k.dib.GetCalcMode(&c.dib), 5);
    EXPECT_EQ(other.dib.GetCalcMode(&g.dib), 1);  // any other count is taken as 24
}

TEST(TDibCalc, OverlapOfAPlacedSource)
{
    Image dst(8, 50, 50), src(8, 100, 100), small(8, 20, 10);
    struct Case {
        TDib* src;
        // Only left and top of pos count; the 999s are ignored. The source rectangle is clipped to
        // the destination on all sides, but the destination rectangle only at left and top. A
        // 20-wide source at 40 in a 50-wide image thus gives source 0 to 10 but destination 40 to
        // 60.
        RECT pos, srcRect, dstRect;
    } cases[] = {
        {&src.dib, {-10, -10, 0, 0}, {10, 10, 60, 60}, {0, 0, 90, 90}},
        {&small.dib, {5, 7, 999, 999}, {0, 0, 20, 10}, {5, 7, 25, 17}},
        {&small.dib, {40, 45, 0, 0}, {0, 0, 10, 5}, {40, 45, 60, 55}},
        // Wholly outside: an empty overlap, never an inverted one.
        {&small.dib, {60, 0, 0, 0}, {0, 0, 0, 10}, {60, 0, 80, 10}},
        {&small.dib, {-30, -20, 0, 0}, {30, 20, 30, 20}, {0, 0, -10, -10}},
    };
    for (const Case& c : cases) {
        RECT s, d;
        // A fresh copy, because the cases are const and the call takes a plain pointer.
        RECT pos = c.pos;
        dst.dib.GetCalcRect(&pos, c.src, &s, &d);
        EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}),
                  (std::vector<int>{c.srcRect.left, c.srcRect.top, c.srcRect.right, c.srcRect.bottom}));
        EXPECT_EQ((std::vector<int>{d.left, d.top, d.right, d.bottom}),
                  (std::vector<int>{c.dstRect.left, c.dstRect.top, c.dstRect.right, c.dstRect.bottom}));
    }
}

TEST(TDibDup, CopiesTheBlockAndComesBackInTheModeOfItsDepth)
{
    Image img(24, 3, 3);
    img.dib.SetPixel(POINT{1, 1}, RGB(9, 8, 7));
    img.dib.SetResolution(3780);
    // A mode that differs from the default of 24 bits, so the check below can tell a copied mode
    // from one derived from the depth.
    img.dib.Mode = MODE_HSB;
    TDib* dup = img.dib.DibDup();
    ASSERT_NE(dup, nullptr);
    EXPECT_NE(dup->hDib, img.dib.hDib);
    EXPECT_EQ(dup->Mode, MODE_RGB);
    EXPECT_EQ(dup->GetPixel(POINT{1, 1}), RGB(9, 8, 7));
    EXPECT_EQ(dup->Header.biXPelsPerMeter, 3780);
    EXPECT_EQ(GlobalSize(dup->hDib), GlobalSize(img.dib.hDib));
    // The block and the object are released separately, the block first.
    dup->Clear();
    delete dup;
    TDib empty;
    EXPECT_EQ(empty.DibDup(), nullptr);
}

TEST(TDibRecord, ClearResolutionAndStreamRegistration)
{
    Image img(8, 2, 2);
    // One value is written to both axes, and it must reach the header inside the block as well.
    ASSERT_EQ(img.dib.SetResolution(1234), 1);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(Block(img.dib));
    EXPECT_EQ(h->biXPelsPerMeter, 1234);
    EXPECT_EQ(h->biYPelsPerMeter, 1234);
    GlobalUnlock(img.dib.hDib);
    std::size_t before = ts::kernel::GlobalBlockCount();
    EXPECT_EQ(img.dib.Clear(), 1);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), before - 1);
    // With the block gone, a second Clear and a new resolution both report 0 and do nothing.
    EXPECT_EQ(img.dib.Clear(), 0);
    EXPECT_EQ(img.dib.SetResolution(1), 0);

    // The stream registry finds the class by name and builds an object that owns no block, so it
    // can be deleted without Clear.
    const TStreamableClass* reg = FindStreamable("TDib");
    ASSERT_NE(reg, nullptr);
    TStreamable* built = reg->build();
    EXPECT_STREQ(built->streamableName(), "TDib");
    EXPECT_EQ(static_cast<TDib*>(built)->hDib, 0);
    ipstream in;
    EXPECT_EQ(built->read(in), built);
    delete built;
}
