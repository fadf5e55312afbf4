// The stroke primitives: row addresses, packed pixels in every working
// format, the blend, the stroke's threshold table and the device colour of a
// painted pixel against the display conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/memory.h"

namespace {

struct Locked {
    TDib& dib;
    BITMAPINFOHEADER* header;
    explicit Locked(TDib& d) : dib(d), header(static_cast<BITMAPINFOHEADER*>(GlobalLock(d.hDib))) {}
    ~Locked() { GlobalUnlock(dib.hDib); }
};

POINT Pt(int x, int y) { return POINT{std::int16_t(x), std::int16_t(y)}; }

} // namespace

TEST(KvtPixels, RowPointersAreNullOutsideTheImageAndRowZeroIsTheTop)
{
    for (WORD bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        TDib d(bits, 5, 3);
        Locked l(d);
        BYTE* base = reinterpret_cast<BYTE*>(l.header);
        const std::size_t table = KvtColorTableSize(l.header), line = d.LineBytes;
        EXPECT_EQ(KvtRowPointer(l.header, 2), base + 40 + table);
        EXPECT_EQ(KvtRowPointer(l.header, 0), base + 40 + table + 2 * line);
        for (int row : {-1, 3, 32767, -32768}) EXPECT_EQ(KvtRowPointer(l.header, row), nullptr) << row;
        d.Clear();
    }
    EXPECT_EQ(KvtRowPointer(nullptr, 0), nullptr);
    BITMAPINFOHEADER rle{40, 4, 4, 1, 8, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(KvtRowPointer(&rle, 0), nullptr);
}

TEST(KvtPixels, GetAndPutSpeakThePackedValueOfEachFormat)
{
    struct Case {
        WORD bits;
        DWORD value;
        std::vector<BYTE> stored; // bytes of the pixel in memory
    } cases[] = {
        {8, 0x9A, {0x9A}}, {24, RGB(0x11, 0x22, 0x33), {0x33, 0x22, 0x11}},
        {32, 0x44332211u, {0x44, 0x33, 0x22, 0x11}}, // C 11, M 22, Y 33, K 44 stored K, Y, M, C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TDib d(c.bits, 4, 3);
        Locked l(d);
        BYTE* row = KvtRowPointer(l.header, 1);
        ASSERT_TRUE(row);
        EXPECT_TRUE(KvtPutPixel(l.header, Pt(3, 1), row, 0, c.value));
        const std::size_t n = c.bits / 8;
        EXPECT_EQ(std::vector<BYTE>(row + 3 * n, row + 4 * n), c.stored);
        WORD error = 7;
        EXPECT_EQ(KvtGetPixel(l.header, Pt(3, 1), row, 0, &error), c.value);
        EXPECT_EQ(error, 0);
        // The image's own reading agrees (grey reads back as level x 0x010101).
        DWORD own = d.GetPixel(Pt(3, 1));
        EXPECT_EQ(c.bits == 8 ? own & 0xFF : own, c.value);
        // Columns outside the row and missing rows are errors and write nothing.
        for (int x : {-1, 4}) {
            error = 0;
            EXPECT_EQ(KvtGetPixel(l.header, Pt(x, 1), row, 0, &error), 0u);
            EXPECT_EQ(error, 1) << x;
            EXPECT_FALSE(KvtPutPixel(l.header, Pt(x, 1), row, 0, c.value)) << x;
        }
        error = 0;
        KvtGetPixel(l.header, Pt(0, 5), KvtRowPointer(l.header, 5), 0, &error);
        EXPECT_EQ(error, 1);
        EXPECT_FALSE(KvtPutPixel(l.header, Pt(0, 5), nullptr, 0, c.value));
        d.Clear();
    }
}

TEST(KvtPixels, TheRowPointerDecidesWhichImageIsRead)
{
    TDib a(24, 2, 2), b(24, 2, 2);
    b.SetPixel(Pt(1, 1), RGB(1, 2, 3));
    Locked la(a), lb(b);
    EXPECT_EQ(KvtGetPixel(la.header, Pt(1, 1), KvtRowPointer(lb.header, 1), 0, nullptr), RGB(1, 2, 3));
    a.Clear(), b.Clear();
}

TEST(KvtBlend, FullStrengthAndCoverageGiveThePaintAndZeroKeepsTheValue)
{
    struct Case {
        DWORD cur, paint;
        int strength, coverage, bytes;
        DWORD want;
    } cases[] = {
        {0x10, 0xF0, 255, 255, 1, 0xF0},
        {0x10, 0xF0, 0, 255, 1, 0x10},
        {0x10, 0xF0, 255, 0, 1, 0x10},
        {0x10, 0xF0, 0, 0, 1, 0x10},
        {RGB(10, 20, 30), RGB(200, 100, 0), 255, 255, 3, RGB(200, 100, 0)},
        {RGB(10, 20, 30), RGB(200, 100, 0), 0, 255, 3, RGB(10, 20, 30)},
        {0x01020304u, 0xFFEEDDCCu, 255, 255, 4, 0xFFEEDDCCu},
        {0x01020304u, 0xFFEEDDCCu, 255, 0, 4, 0x01020304u},
        // Half way: 0 + 255 x 32640 / 65025 = 128.0 (255 x 128 = 32640).
        {0, 0xFF, 255, 128, 1, 128},
        {0, 0xFF, 128, 255, 1, 128},
        // 255 x 64 x 64 / 65025 = 16.06 -> 16; 100 x 127 x 255 / 65025 = 49.8 -> 50.
        {0, 0xFF, 64, 64, 1, 16},
        {0, 100, 127, 255, 1, 50},
        // Down as well as up, each ink on its own.
        {0xFF00FF00u, 0x00FF00FFu, 255, 128, 4, 0x7F807F80u},
        // Bytes above the pixel's are not part of it.
        {0xAA000010u, 0xBB0000F0u, 255, 255, 1, 0xF0},
        {0xAA000010u, 0xBB0000F0u, 255, 255, 3, 0xF0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvtBlendPixel(c.cur, c.paint, BYTE(c.strength), BYTE(c.coverage), WORD(c.bytes)), c.want)
            << std::hex << c.cur << " " << c.paint << std::dec << " s " << c.strength << " c " << c.coverage;
}

TEST(KvtBlend, RoundsToNearestAndMovesMonotonically)
{
    for (int cur : {0, 77, 255})
        for (int paint : {0, 200, 255})
            for (int s = 0; s < 256; s += 15) {
                DWORD last = cur;
                for (int c = 0; c < 256; ++c) {
                    const DWORD v = KvtBlendPixel(DWORD(cur), DWORD(paint), BYTE(s), BYTE(c), 1);
                    const double exact = cur + (paint - cur) * (s * c) / 65025.0;
                    ASSERT_LE(std::abs(double(v) - exact), 0.5) << cur << " " << paint << " " << s << " " << c;
                    ASSERT_TRUE(paint >= cur ? v >= last : v <= last);
                    last = v;
                }
            }
}

TEST(KvtStroke, TheThresholdTableIsAnOrderedDitherMatrix)
{
    WORD a = 0, b = 0;
    const BYTE* ta = nullptr;
    const BYTE* tb = nullptr;
    ASSERT_TRUE(KvtBeginStroke(&a, &ta));
    ASSERT_TRUE(KvtBeginStroke(&b, &tb));
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    ASSERT_TRUE(ta && tb);
    std::set<int> values(ta, ta + 64);
    EXPECT_EQ(values.size(), 64u); // 64 distinct levels
    EXPECT_GT(*values.begin(), 0);
    EXPECT_LT(*values.rbegin(), 255);
    // Coverage c passes at about c / 4 of the positions of every 8 x 8 tile
    // and is spread: each 2 x 2 quarter of a 4 x 4 block gets its share.
    for (int c : {1, 64, 128, 192, 255}) {
        int pass = 0;
        for (int i = 0; i < 64; ++i) pass += c >= ta[i];
        EXPECT_NEAR(pass, c / 4.0, 1.0) << c;
    }
    for (int qy = 0; qy < 8; qy += 2)
        for (int qx = 0; qx < 8; qx += 2) {
            int pass = 0;
            for (int y = qy; y < qy + 2; ++y)
                for (int x = qx; x < qx + 2; ++x) pass += 128 >= ta[y * 8 + x];
            EXPECT_EQ(pass, 2) << qx << "," << qy;
        }
    KvtEndStroke(a);
    WORD c = 0;
    const BYTE* tc = nullptr;
    ASSERT_TRUE(KvtBeginStroke(&c, &tc));
    EXPECT_EQ(c, a); // a handle comes free at the end of its stroke
    EXPECT_EQ(std::vector<BYTE>(tb, tb + 64), std::vector<BYTE>(ta, ta + 64));
    KvtEndStroke(b), KvtEndStroke(c);
    KvtEndStroke(999); // unknown: ignored
}

namespace {

// The colour the display conversion gives pixel (x, y) at `bits`.
COLORREF Converted(TDib& d, int bits, int x, int y, RECT* rect = nullptr)
{
    HGLOBAL h = KvtConvertDepth(d.hDib, bits, rect, nullptr);
    if (!h) return 0xFFFFFFFF;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    BITMAPINFOHEADER hd;
    std::memcpy(&hd, p, sizeof hd);
    const RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p + 40);
    const std::size_t line = (std::size_t(hd.biWidth) * bits + 31) / 32 * 4;
    const BYTE* row = p + 40 + 4 * hd.biClrUsed + std::size_t(hd.biHeight - 1 - y) * line;
    int index = bits == 8 ? row[x]
        : bits == 4       ? (x & 1 ? row[x / 2] & 15 : row[x / 2] >> 4)
                          : (row[x / 8] >> (7 - x % 8)) & 1;
    const RGBQUAD e = table[index];
    GlobalUnlock(h);
    GlobalFree(h);
    return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
}

} // namespace

TEST(KvtDeviceColour, APaintedPixelShowsTheColourOfTheConvertedPicture)
{
    WORD stroke = 0;
    const BYTE* table = nullptr;
    ASSERT_TRUE(KvtBeginStroke(&stroke, &table));
    struct Case {
        WORD bits;
        DWORD value;
    } cases[] = {{8, 0x5C}, {8, 0xC8}, {24, RGB(200, 90, 17)}, {24, RGB(128, 128, 128)}, {32, 0x10C05020u}};
    for (const Case& c : cases) {
        TDib d(c.bits, 16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) d.SetPixel(Pt(x, y), c.value);
        const WORD bytes = WORD(c.bits / 8);
        const WORD low = WORD((c.value & 0xFF) | ((c.value >> 24) << 8));
        const WORD high = WORD(((c.value >> 16) & 0xFF) | (((c.value >> 8) & 0xFF) << 8));
        for (WORD depth : {8, 4, 1}) {
            SCOPED_TRACE(testing::Message()
                << c.bits << " bits, value " << std::hex << c.value << std::dec << ", screen " << depth);
            for (int y = 0; y < 16; y += 3)
                for (int x = 0; x < 16; x += 5)
                    ASSERT_EQ(KvtDeviceColor(0, bytes, low, high, x, y, &depth, table), Converted(d, depth, x, y))
                        << x << "," << y;
            // A converted part of the picture keeps the whole picture's phase.
            RECT part{3, 5, 12, 14};
            EXPECT_EQ(Converted(d, depth, 2, 1, &part), Converted(d, depth, 5, 6));
        }
        WORD deep = 24;
        const DWORD rgb = c.bits == 8 ? c.value * 0x010101u
            : c.bits == 24            ? c.value
                           : KvtCmykToRgb(BYTE(c.value), BYTE(c.value >> 8), BYTE(c.value >> 16), BYTE(c.value >> 24));
        EXPECT_EQ(KvtDeviceColor(0, bytes, low, high, 3, 3, &deep, table), rgb);
        d.Clear();
    }
    KvtEndStroke(stroke);
}

TEST(KvtDeviceColour, ColoursOnTheScreensPaletteStayExact)
{
    WORD eight = 8, four = 4;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(KvtDeviceColor(0, 3, 51, WORD(204 | 153 << 8), x, y, &eight, nullptr), RGB(51, 153, 204));
            EXPECT_EQ(KvtDeviceColor(0, 3, 255, WORD(0 | 255 << 8), x, y, &four, nullptr), RGB(255, 255, 0));
            EXPECT_EQ(KvtDeviceColor(0, 1, 0x88, 0, x, y, &four, nullptr), RGB(0x88, 0x88, 0x88));
        }
}

TEST(KvtDeviceColour, EveryPixelOfAMixedPictureMatchesItsConversion)
{
    const int w = 37, h = 23;
    for (WORD bits : {8, 24, 32}) {
        TDib d(bits, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const BYTE a = BYTE(x * 13 + y), b = BYTE(y * 11), c = BYTE((x + y) * 5);
                d.SetPixel(Pt(x, y),
                    bits == 8        ? a
                        : bits == 24 ? RGB(a, b, c)
                                     : DWORD(a) | b << 8 | c << 16 | (x % 3) << 24);
            }
        for (WORD depth : {8, 4, 1}) {
            SCOPED_TRACE(testing::Message() << bits << " bits on a screen of " << depth);
            HGLOBAL h8 = KvtConvertDepth(d.hDib, depth, nullptr, nullptr);
            ASSERT_NE(h8, 0);
            auto* p = static_cast<BYTE*>(GlobalLock(h8));
            BITMAPINFOHEADER hd;
            std::memcpy(&hd, p, sizeof hd);
            const RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p + 40);
            const std::size_t line = (std::size_t(w) * depth + 31) / 32 * 4;
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                const BYTE* row = p + 40 + 4 * hd.biClrUsed + std::size_t(h - 1 - y) * line;
                for (int x = 0; x < w; ++x) {
                    const int i = depth == 8 ? row[x]
                        : depth == 4         ? (x & 1 ? row[x / 2] & 15 : row[x / 2] >> 4)
                                             : (row[x / 8] >> (7 - x % 8)) & 1;
                    const DWORD v = d.GetPixel(Pt(x, y)) & (bits == 8 ? 0xFF : 0xFFFFFFFF);
                    const WORD low = WORD((v & 0xFF) | ((v >> 24) << 8));
                    const WORD high = WORD(((v >> 16) & 0xFF) | (((v >> 8) & 0xFF) << 8));
                    wrong += KvtDeviceColor(0, WORD(bits / 8), low, high, x, y, &depth, nullptr) !=
                        RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
                }
            }
            EXPECT_EQ(wrong, 0);
            GlobalUnlock(h8);
            GlobalFree(h8);
        }
        d.Clear();
    }
}
