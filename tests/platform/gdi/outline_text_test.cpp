// Text set in the outline faces: anti-aliased coverage, both faces, bold,
// lines and vertical columns read back from the picture.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/outline_text.h"
#include "platform/kernel/text.h"

namespace {

using ts::gdi::CoverageImage;
using ts::gdi::OutlineFace;
using ts::gdi::OutlineTextStyle;

std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s));
    return s;
}

OutlineTextStyle Style(int size, bool vertical = false, bool bold = false, OutlineFace face = OutlineFace::Gothic)
{
    OutlineTextStyle s;
    s.face = face, s.pixelSize = size, s.vertical = vertical, s.bold = bold;
    return s;
}

long Ink(const CoverageImage& c)
{
    long n = 0;
    for (auto v : c.cover) n += v;
    return n;
}

// Columns (or rows) that hold ink, as runs: their count.
int InkRuns(const CoverageImage& c, bool alongX)
{
    int runs = 0;
    bool in = false;
    const int n = alongX ? c.width : c.height;
    for (int i = 0; i < n; ++i) {
        bool inked = false;
        const int m = alongX ? c.height : c.width;
        for (int j = 0; j < m && !inked; ++j) inked = (alongX ? c.at(i, j) : c.at(j, i)) > 64;
        if (inked && !in) ++runs;
        in = inked;
    }
    return runs;
}

TEST(OutlineText, BothFacesAreInstalled)
{
    EXPECT_TRUE(ts::gdi::OutlineFaceAvailable(OutlineFace::Gothic));
    EXPECT_TRUE(ts::gdi::OutlineFaceAvailable(OutlineFace::Mincho));
    EXPECT_EQ(std::string(ts::gdi::OutlineFaceName(OutlineFace::Mincho, true)), Sjis("IPA明朝"));
    EXPECT_EQ(std::string(ts::gdi::OutlineFaceName(OutlineFace::Gothic, false)), "IPA Gothic");
}

TEST(OutlineText, AHorizontalLineIsWideWithSoftEdges)
{
    CoverageImage c;
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("日本語"), Style(32), c));
    EXPECT_GE(c.width, 3 * 32 - 2);
    EXPECT_LE(c.height, 40);
    EXPECT_EQ(InkRuns(c, true), 3); // three characters side by side
    int partial = 0;
    for (auto v : c.cover) partial += v > 0 && v < 255;
    EXPECT_GT(partial, 20); // anti-aliased
}

TEST(OutlineText, VerticalWritingStacksTheCharactersInAColumn)
{
    CoverageImage c;
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("口田中"), Style(32, true), c));
    EXPECT_LE(c.width, 40);
    EXPECT_GE(c.height, 3 * 32 - 2);
    EXPECT_EQ(InkRuns(c, false), 3);
    // Two lines become two columns, the first on the right.
    CoverageImage two;
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("一一\r\n日"), Style(32, true), two));
    EXPECT_EQ(InkRuns(two, true), 2);
    long right = 0, left = 0;
    for (int y = 32; y < two.height; ++y)
        for (int x = 0; x < two.width; ++x) (x < two.width / 2 ? left : right) += two.at(x, y);
    EXPECT_GT(right, 0); // the second 一 of the first column
    EXPECT_EQ(left, 0); // the second column holds one character
}

TEST(OutlineText, TheLongVowelMarkTurnsUprightInAColumn)
{
    CoverageImage h, v;
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("ー"), Style(40), h));
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("ー"), Style(40, true), v));
    // The ink's extent: wide and flat across, tall and narrow down.
    auto extent = [](const CoverageImage& c, bool alongX) {
        int lo = 1 << 20, hi = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.at(x, y) > 128) lo = std::min(lo, alongX ? x : y), hi = std::max(hi, alongX ? x : y);
        return hi - lo;
    };
    EXPECT_GT(extent(h, true), 3 * extent(h, false));
    EXPECT_GT(extent(v, false), 3 * extent(v, true));
}

TEST(OutlineText, LinesStackAndBoldAddsInk)
{
    CoverageImage one, two, bold;
    ASSERT_TRUE(ts::gdi::SetOutlineText("AB", Style(24), one));
    ASSERT_TRUE(ts::gdi::SetOutlineText("AB\nCD", Style(24), two));
    EXPECT_EQ(two.width >= one.width, true);
    EXPECT_GT(two.height, 2 * one.height - 2);
    EXPECT_EQ(InkRuns(two, false), 2);
    ASSERT_TRUE(ts::gdi::SetOutlineText("AB", Style(24, false, true), bold));
    EXPECT_GT(Ink(bold), Ink(one) * 6 / 5);
}

TEST(OutlineText, TheFacesDiffer)
{
    CoverageImage g, m;
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("永"), Style(48, false, false, OutlineFace::Gothic), g));
    ASSERT_TRUE(ts::gdi::SetOutlineText(Sjis("永"), Style(48, false, false, OutlineFace::Mincho), m));
    ASSERT_GT(Ink(m), 0);
    EXPECT_NE(g.cover, m.cover);
}

TEST(OutlineText, EmptyTextAndOversizedPictures)
{
    CoverageImage c;
    ASSERT_TRUE(ts::gdi::SetOutlineText("", Style(24), c));
    EXPECT_EQ(c.width, 0);
    ASSERT_TRUE(ts::gdi::SetOutlineText("\r\n\x01", Style(24), c));
    EXPECT_EQ(c.width, 0);
    // A single truncated double-byte character is taken as it stands.
    EXPECT_TRUE(ts::gdi::SetOutlineText("\x93", Style(24), c));
    // 200 characters of 1000 pixels do not fit in 32767.
    EXPECT_FALSE(ts::gdi::SetOutlineText(std::string(200, 'W'), Style(1000), c));
    EXPECT_TRUE(c.cover.empty());
}

} // namespace
