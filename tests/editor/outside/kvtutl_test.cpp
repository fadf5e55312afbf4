// The pixel services: colour-table size, block duplication and the depth
// conversion with dithering and a palette.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/memory.h"

namespace {

// Runs the pixel services on small images built in memory and reads the results back pixel by
// pixel. Converted wraps one KvtConvertDepth call: it copies the colour table out of the new
// block, hands the block to a TDib and lets go of it through that TDib, so its users do not free
// the handle. Its index and colour turn a pixel into a table entry and then an RGB value. Tests
// that call the service directly free the handle they get.
struct Converted {
    HGLOBAL h = 0;
    TDib dib;
    std::vector<RGBQUAD> table;
    Converted(HGLOBAL src, int bits, RECT* rect = nullptr)
    {
        h = KvtConvertDepth(src, bits, rect, nullptr);
        // After a failed conversion the table stays empty, so a test must check h before it calls
        // index or colour.
        if (!h) return;
        auto* p = static_cast<BYTE*>(GlobalLock(h));
        auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(p);
        // The table starts right behind the 40-byte header, and biClrUsed must hold the real entry
        // count even for a full table.
        table.assign(reinterpret_cast<RGBQUAD*>(p + 40), reinterpret_cast<RGBQUAD*>(p + 40) + hdr->biClrUsed);
        GlobalUnlock(h);
        dib.SetHandle(h);
    }
    ~Converted() { dib.Clear(); }
    // Index of pixel (x, y) of an indexed result.
    int index(int x, int y)
    {
        BYTE* row = dib.GetLinePointer(DWORD(y));
        int bits = dib.Header.biBitCount, v;
        // The leftmost pixel sits in the highest bits. At 4 bits x = 5 is the low half of byte 2;
        // at 1 bit x = 10 is bit 5 of byte 1.
        if (bits == 8) v = row[x];
        else if (bits == 4) v = (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4;
        else v = (row[x / 8] >> (7 - x % 8)) & 1;
        // Balances the lock taken by GetLinePointer, and only after the value has been read, since
        // row is not to be used past this point.
        GlobalUnlock(dib.hDib);
        return v;
    }
    COLORREF colour(int x, int y)
    {
        const RGBQUAD& e = table[std::size_t(index(x, y))];
        return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
    }
};

void FillRgb(TDib& d, COLORREF c)
{
    for (int y = 0; y < d.Header.biHeight; ++y)
        for (int x = 0; x < d.Header.biWidth; ++x) d.SetPixel(POINT{std::int16_t(x), std::int16_t(y)}, c);
}

} // namespace

TEST(KvtUtl, ColourTableSize)
{
    // An entry takes 4 bytes. With clrUsed 0 the depth decides, so 4 bits give 16 * 4 = 64;
    // otherwise clrUsed counts, even at 24 bits, where 2 entries give 8.
    struct Case {
        WORD bits;
        DWORD clrUsed;
        UINT bytes;
    } cases[] = {{1, 0, 8}, {4, 0, 64}, {8, 0, 1024}, {8, 16, 64}, {24, 0, 0}, {32, 0, 0}, {24, 2, 8}, {16, 0, 0}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h{40, 1, 1, 1, c.bits, 0, 0, 0, 0, c.clrUsed, 0};
        EXPECT_EQ(KvtColorTableSize(&h), c.bytes) << c.bits << " " << c.clrUsed;
    }
    EXPECT_EQ(KvtColorTableSize(nullptr), 0u);
}

TEST(KvtUtl, DuplicateIsAnExactCopy)
{
    // The size is above 64 KB and odd, so a copy that stops at a 64 KB boundary or rounds to whole
    // words does not pass.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 70001);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    for (int i = 0; i < 70001; ++i) p[i] = BYTE(i * 31);
    GlobalUnlock(h);
    HGLOBAL copy = KvtDuplicateBlock(h);
    ASSERT_NE(copy, 0);
    ASSERT_NE(copy, h);
    ASSERT_EQ(GlobalSize(copy), 70001u);
    EXPECT_EQ(std::memcmp(GlobalLock(copy), GlobalLock(h), 70001), 0);
    GlobalUnlock(copy), GlobalUnlock(h);
    // The locks taken above are already undone, so a count left here would come from
    // KvtDuplicateBlock itself.
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0);
    GlobalFree(copy), GlobalFree(h);
    EXPECT_EQ(KvtDuplicateBlock(0), 0);
}

TEST(KvtUtl, ConvertDepthKeepsColoursThePaletteHolds)
{
    TDib rgb(24, 6, 4);
    FillRgb(rgb, RGB(255, 0, 0));
    rgb.SetPixel(POINT{5, 3}, RGB(0, 0, 255));
    rgb.SetPixel(POINT{0, 0}, RGB(255, 255, 255));
    for (int bits : {8, 4}) {
        SCOPED_TRACE(bits);
        Converted c(rgb.hDib, bits);
        ASSERT_NE(c.h, 0);
        EXPECT_EQ(c.dib.Header.biBitCount, bits);
        EXPECT_EQ(c.table.size(), bits == 8 ? 216u : 16u);
        EXPECT_EQ(c.colour(1, 1), RGB(255, 0, 0));
        EXPECT_EQ(c.colour(5, 3), RGB(0, 0, 255));
        EXPECT_EQ(c.colour(0, 0), RGB(255, 255, 255));
    }
    Converted same(rgb.hDib, 24);
    ASSERT_NE(same.h, 0);
    EXPECT_EQ(same.dib.GetPixel(POINT{5, 3}), RGB(0, 0, 255));
    EXPECT_EQ(same.dib.Header.biClrUsed, 0u);
    rgb.Clear();
}

TEST(KvtUtl, ConvertDepthDithersToTheAverage)
{
    // A mid grey at 1 bit: about half the pixels are white.
    TDib grey(8, 32, 32);
    // Line -1 stands for the start of the whole pixel block, which is why PixelBytes can be filled
    // from here in one go.
    BYTE* p = grey.GetLinePointer(DWORD(-1));
    std::memset(p, 128, grey.PixelBytes());
    GlobalUnlock(grey.hDib);
    Converted mono(grey.hDib, 1);
    ASSERT_NE(mono.h, 0);
    ASSERT_EQ(mono.table.size(), 2u);
    // Summing the indices counts the white pixels as long as entry 1 is the white one. Of 1024
    // pixels, 128 / 255 gives about 514.
    int white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) white += mono.index(x, y);
    EXPECT_NEAR(white, 512, 16);
    // A grey source keeps a grey palette: exact at 8 bits, 16 levels at 4.
    Converted g8(grey.hDib, 8);
    EXPECT_EQ(g8.table.size(), 256u);
    EXPECT_EQ(g8.index(7, 7), 128);
    Converted g4(grey.hDib, 4);
    ASSERT_EQ(g4.table.size(), 16u);
    int sum = 0;
    // One channel is enough for a grey. Sixteen evenly spread levels would lie 17 apart, putting
    // 128 between 119 and 136, so the row has to mix levels to reach the average.
    for (int x = 0; x < 32; ++x) sum += g4.table[std::size_t(g4.index(x, 5))].rgbBlue;
    EXPECT_NEAR(sum / 32.0, 128, 3);
    grey.Clear();
}

TEST(KvtUtl, ConvertDepthReadsCmykAsInksAndCutsTheRectangle)
{
    TDib cmyk(32, 4, 3);
    cmyk.SetPixel(POINT{2, 1}, 0x000000FFu);  // full cyan ink
    // Right and bottom are exclusive, so this cuts out 2 by 1 pixels, and the cyan pixel at (2, 1)
    // lands at (1, 0).
    RECT r{1, 1, 3, 2};
    Converted c(cmyk.hDib, 24, &r);
    ASSERT_NE(c.h, 0);
    EXPECT_EQ(c.dib.Header.biWidth, 2);
    EXPECT_EQ(c.dib.Header.biHeight, 1);
    EXPECT_EQ(c.dib.GetPixel(POINT{1, 0}), KvtCmykToRgb(255, 0, 0, 0));
    EXPECT_EQ(c.dib.GetPixel(POINT{0, 0}), RGB(255, 255, 255));
    // A rectangle reaching out of the image is cut to it; an empty one means
    // the whole image.
    RECT wide{-5, 2, 100, 50};
    Converted cut(cmyk.hDib, 24, &wide);
    EXPECT_EQ(cut.dib.Header.biWidth, 4);
    EXPECT_EQ(cut.dib.Header.biHeight, 1);
    RECT empty{0, 0, 0, 0};
    Converted whole(cmyk.hDib, 8, &empty);
    EXPECT_EQ(whole.dib.Header.biWidth, 4);
    EXPECT_EQ(whole.dib.Header.biHeight, 3);
    // A rectangle wholly off the image is an error and yields 0, unlike the empty one, which
    // selects everything.
    RECT outside{10, 10, 20, 20};
    EXPECT_EQ(KvtConvertDepth(cmyk.hDib, 24, &outside, nullptr), 0);
    for (int bits : {0, 2, 16, 32}) EXPECT_EQ(KvtConvertDepth(cmyk.hDib, bits, nullptr, nullptr), 0) << bits;
    EXPECT_EQ(KvtConvertDepth(0, 8, nullptr, nullptr), 0);
    cmyk.Clear();
}

namespace {
int gMade = 0;
HPALETTE FakePalette(const RGBQUAD*, int entries)
{
    gMade = entries;
    return 77;
}
} // namespace

TEST(KvtUtl, ConvertDepthHandsOutAPaletteForIndexedDepths)
{
    TDib rgb(24, 2, 2);
    // Starting from a nonzero handle shows that the service writes 0 itself rather than leaving
    // the variable alone.
    HPALETTE pal = 5;
    HGLOBAL h = KvtConvertDepth(rgb.hDib, 8, nullptr, &pal);
    EXPECT_EQ(pal, 0);  // no graphics engine: no palette object
    GlobalFree(h);
    ts::kvtutl::SetPaletteMaker(&FakePalette);
    h = KvtConvertDepth(rgb.hDib, 4, nullptr, &pal);
    EXPECT_EQ(pal, 77);
    EXPECT_EQ(gMade, 16);
    GlobalFree(h);
    pal = 5;
    h = KvtConvertDepth(rgb.hDib, 24, nullptr, &pal);
    EXPECT_EQ(pal, 0);
    GlobalFree(h);
    // The maker is shared by the whole program, so it is taken out again before other tests run.
    ts::kvtutl::SetPaletteMaker(nullptr);
    rgb.Clear();
}
