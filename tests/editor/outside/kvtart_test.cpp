// KVTART's core without windows: the text block kept between uses (bad
// values held, a text without its zero byte), the rendered picture in both
// depths and writing directions, and the colour models.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/outside/kvtart/kvtart.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/text.h"

namespace {

using namespace ts::kvtart;

// Test text is written as UTF-8 but the text block and renderer take Shift-JIS. The conversion is
// checked with EXPECT because ASSERT returns without a value and would not compile in a function
// returning a string.
std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s));
    return s;
}

// GHND gives a movable block filled with zeros, so a fresh one has a stored size of 0 and an empty
// text. The text starts at kTextBlockBytes, after the fixed fields.
HGLOBAL Block(DWORD size = kTextBlockBytes) { return GlobalAlloc(GHND, size); }

TEST(KvtArtBlock, AFreshBlockGivesTheDefaults)
{
    HGLOBAL b = Block();
    TextSettings s = ReadTextBlock(b);
    EXPECT_EQ(s.size, kDefaultSize);
    EXPECT_EQ(s.face, 0);
    EXPECT_FALSE(s.bold || s.vertical);
    EXPECT_EQ(s.text, "");
    EXPECT_EQ(ReadTextBlock(0).size, kDefaultSize);
    HGLOBAL shortBlock = Block(20);
    TextSettings none;
    // WriteTextBlock takes the handle's address and can change it, so a copy is passed and
    // compared with the original after the refusal.
    HGLOBAL kept = shortBlock;
    EXPECT_FALSE(WriteTextBlock(&kept, none)); // too short to be a text block
    EXPECT_EQ(kept, shortBlock);
    GlobalFree(shortBlock);
    KvtFreeText(b);
}

TEST(KvtArtBlock, SettingsAndTextRoundTripAndTheWindowsFieldsStay)
{
    HGLOBAL b = Block();
    BYTE* p = static_cast<BYTE*>(GlobalLock(b));
    p[0] = 1, p[2] = 24;
    const DWORD fore = 0x123456, back = 0xABCDEF;
    std::memcpy(p + kForeAt, &fore, 4), std::memcpy(p + kBackAt, &back, 4);
    // The lock ends before WriteTextBlock resizes the block; a pointer taken earlier must not be
    // used after that.
    GlobalUnlock(b);
    TextSettings s = ReadTextBlock(b);
    s.text = Sjis("縦書き\r\nabc");
    s.size = 60, s.face = 1, s.bold = true, s.vertical = true;
    ASSERT_TRUE(WriteTextBlock(&b, s));
    // The block is sized exactly: fixed fields, text and one zero byte. Here the text is three
    // two-byte characters, a line break and abc, 11 bytes, so 12 are added.
    EXPECT_EQ(GlobalSize(b), kTextBlockBytes + s.text.size() + 1);
    const TextSettings back2 = ReadTextBlock(b);
    EXPECT_EQ(back2.text, s.text);
    EXPECT_EQ(back2.size, 60);
    EXPECT_EQ(back2.face, 1);
    EXPECT_TRUE(back2.bold && back2.vertical);
    EXPECT_EQ(back2.fore, fore);
    EXPECT_EQ(back2.back, back);
    EXPECT_EQ(back2.depth, 24);
    // A shorter text shrinks the block again.
    s.text = "x";
    ASSERT_TRUE(WriteTextBlock(&b, s));
    EXPECT_EQ(GlobalSize(b), kTextBlockBytes + 2);
    WriteTextRect(b, 30, 40);
    p = static_cast<BYTE*>(GlobalLock(b));
    std::int16_t rect[4];
    std::memcpy(rect, p + kRectAt, 8);
    GlobalUnlock(b);
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[2], 30);
    EXPECT_EQ(rect[3], 40);
    KvtFreeText(b);
}

TEST(KvtArtBlock, BadValuesAreHeldAndAnUnterminatedTextEndsAtTheBlock)
{
    struct Case {
        int size;
        BYTE face, depth;
        int wantSize, wantFace, wantDepth;
    };
    // Size 0 means not set and gives the default, while 1 is raised to the minimum. 60000 must be
    // read as unsigned: as a signed 16-bit value it would be -5536 and end at the minimum instead
    // of the maximum. An unknown face falls back to 0, and depth 32 becomes 24.
    const Case cases[] = {
        {1, 7, 8, kMinSize, 0, 8},
        {60000, 1, 32, kMaxSize, 1, 24},
        {0, 0, 24, kDefaultSize, 0, 24},
    };
    for (const Case& c : cases) {
        // The five extra bytes are all taken by the text, so only the block's size can stop the
        // read.
        HGLOBAL b = Block(kTextBlockBytes + 5);
        BYTE* p = static_cast<BYTE*>(GlobalLock(b));
        p[kSizeAt] = BYTE(c.size), p[kSizeAt + 1] = BYTE(c.size >> 8);
        p[kFaceAt] = c.face, p[kDepthAt] = c.depth;
        std::memcpy(p + kTextBlockBytes, "ABCDE", 5); // no zero byte
        GlobalUnlock(b);
        const TextSettings s = ReadTextBlock(b);
        EXPECT_EQ(s.size, c.wantSize) << c.size;
        EXPECT_EQ(s.face, c.wantFace);
        EXPECT_EQ(s.depth, c.wantDepth);
        EXPECT_EQ(s.text, "ABCDE");
        GlobalFree(b);
    }
}

// Copies the whole DIB out of the handle, so pixels can still be read after the test frees it. The
// handle stays the test's to free.
struct Dib {
    int width = 0, height = 0, bits = 0;
    std::vector<BYTE> bytes;
    explicit Dib(HGLOBAL h)
    {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        bytes.assign(p, p + GlobalSize(h));
        GlobalUnlock(h);
        std::memcpy(&width, p + 4, 4), std::memcpy(&height, p + 8, 4);
        bits = bytes[14];
    }
    // Byte `channel` of pixel (x, y) from the top.
    int at(int x, int y, int channel = 0) const
    {
        // An 8-bit DIB has 256 four-byte palette entries between the 40-byte header and the
        // pixels. Rows are padded to four bytes, so 5 pixels at 24 bits take 16 bytes rather than
        // 15, and they are stored bottom row first.
        const int bpp = bits / 8, table = bits == 8 ? 1024 : 0;
        const int stride = (width * bpp + 3) & ~3;
        return bytes[40 + table + std::size_t(height - 1 - y) * stride + x * bpp + channel];
    }
};

TEST(KvtArtRender, HorizontalAndVerticalTextReadBackFromTheDib)
{
    TextSettings s;
    // Each of these characters has ink in an unbroken span both across and down, so it counts as
    // one run in either writing direction.
    s.text = Sjis("口田中");
    s.size = 32;
    s.depth = 24;
    s.fore = 0x0000FF; // red
    s.back = 0xFFFFFF;
    int w = 0, h = 0;
    HGLOBAL across = RenderText(s, w, h);
    ASSERT_TRUE(across);
    Dib a(across);
    EXPECT_EQ(a.width, w);
    EXPECT_EQ(a.height, h);
    EXPECT_EQ(a.bits, 24);
    EXPECT_GE(w, 90);
    EXPECT_LE(h, 40);
    // Ink columns: three characters side by side.
    auto inked = [](const Dib& d, int x, int y) { return d.at(x, y, 1) < 128; }; // green drops where red ink is
    int runs = 0;
    bool in = false;
    for (int x = 0; x < a.width; ++x) {
        bool any = false;
        for (int y = 0; y < a.height; ++y) any = any || inked(a, x, y);
        // A run is counted where an inked column follows a blank one, so characters that touched
        // would give fewer than three.
        runs += any && !in;
        in = any;
    }
    EXPECT_EQ(runs, 3);
    // Red ink: blue byte 0, green 0, red 255 where fully covered.
    bool full = false;
    // Red is 255 in the white background too; the zero blue byte is what proves full ink.
    for (int y = 0; y < a.height && !full; ++y)
        for (int x = 0; x < a.width && !full; ++x) full = a.at(x, y, 0) == 0 && a.at(x, y, 2) == 255;
    EXPECT_TRUE(full);
    GlobalFree(across);

    s.vertical = true;
    HGLOBAL down = RenderText(s, w, h);
    ASSERT_TRUE(down);
    Dib v(down);
    EXPECT_LE(v.width, 40);
    EXPECT_GE(v.height, 90);
    // The same count is made over rows, since vertical writing stacks the characters.
    runs = 0, in = false;
    for (int y = 0; y < v.height; ++y) {
        bool any = false;
        for (int x = 0; x < v.width; ++x) any = any || inked(v, x, y);
        runs += any && !in;
        in = any;
    }
    EXPECT_EQ(runs, 3);
    GlobalFree(down);
}

TEST(KvtArtRender, GreyDocumentsGetGreyLevelsAndNothingToDrawGivesNoPicture)
{
    TextSettings s;
    s.text = "I";
    s.size = 40;
    s.depth = 8;
    s.fore = 20;
    s.back = 220;
    int w = 0, h = 0;
    HGLOBAL g = RenderText(s, w, h);
    ASSERT_TRUE(g);
    Dib d(g);
    EXPECT_EQ(d.bits, 8);
    // Entry 200 holding 200 means a pixel's byte is its grey level, which lets the checks below
    // compare bytes with fore and back directly.
    EXPECT_EQ(d.bytes[40 + 4 * 200], 200); // the identity grey table
    int low = 255, high = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) low = std::min(low, d.at(x, y)), high = std::max(high, d.at(x, y));
    // Blended edge pixels must stay between the two levels, and both levels must be reached
    // exactly.
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 220);
    GlobalFree(g);
    s.text = "\r\n";
    // A line break alone has no ink. The width left from the previous picture must also be reset
    // to 0.
    EXPECT_EQ(RenderText(s, w, h), HGLOBAL(0));
    EXPECT_EQ(w, 0);
}

TEST(KvtArtColours, ModelsRoundTrip)
{
    const Rgb colours[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
        {128, 128, 128}, {10, 20, 30}};
    for (const Rgb& c : colours) {
        const Hsx b = RgbToHsb(c), l = RgbToHsl(c);
        const Rgb fromB = HsbToRgb(b), fromL = HslToRgb(l);
        // Whole percentages lose at most a step of 255 / 100.
        EXPECT_NEAR(fromB.r, c.r, 3);
        EXPECT_NEAR(fromB.g, c.g, 3);
        EXPECT_NEAR(fromB.b, c.b, 3);
        EXPECT_NEAR(fromL.r, c.r, 3);
        EXPECT_NEAR(fromL.g, c.g, 3);
        EXPECT_NEAR(fromL.b, c.b, 3);
    }
    // Blue is the largest and the spread is 20, so the hue is 240 + 60 x (10 - 20) / 20 = 210.
    EXPECT_EQ(RgbToHsb(Rgb{10, 20, 30}).h, 210);
    EXPECT_EQ(HsbToRgb(Hsx{240, 100, 100}), (Rgb{0, 0, 255}));
    EXPECT_EQ(HslToRgb(Hsx{60, 100, 50}), (Rgb{255, 255, 0}));
    EXPECT_EQ(HsbToRgb(Hsx{999, 500, -5}), (Rgb{0, 0, 0})); // held to the ranges
    // The grey level is weighted by channel; a plain average would give 85.
    EXPECT_EQ(GreyOf(Rgb{255, 0, 0}), 76);
    // 256 ink bytes share 101 percentages, so neighbours merge: 200 becomes 78 percent, which is
    // about 199. The ends must stay exact, as checked below.
    for (int b = 0; b < 256; ++b) EXPECT_NEAR(InkByte(InkPercent(b)), b, 2);
    EXPECT_EQ(InkByte(100), 255);
    EXPECT_EQ(InkPercent(255), 100);
}

} // namespace
