// The PNG writer: every kind of surface read back by libpng's own reader and
// by ImageMagick as an independent decoder, compression, and failures.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/file.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/host_tools.h"
#include "tests/support/temp_dir.h"

using gdi_test::Canvas;

namespace {

// Pixel values that differ from their neighbours at every depth.
void Paint(Canvas& cv)
{
    const std::uint32_t mask = cv.surface->indexed() ? (1u << cv.surface->bitsPerPixel) - 1 : 0xFFFFFF;
    for (int y = 0; y < cv.surface->height; ++y)
        for (int x = 0; x < cv.surface->width; ++x)
            ts::gdi::SetPixelValue(*cv.surface, x, y, std::uint32_t(x * 7 + y * 3 + x * y * 0x10101) & mask);
}

// The colour a pixel shows; 1-bit surfaces without a palette are black and
// white.
COLORREF Shown(const Canvas& cv, int x, int y)
{
    if (cv.surface->bitsPerPixel == 1 && !cv.surface->palette) return cv.value(x, y) ? 0xFFFFFF : 0;
    return cv.at(x, y);
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

Decoded Decode(const std::vector<std::uint8_t>& png)
{
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return d;
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return {};
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

TEST(Png, EveryDepthReadsBackWithItsColours)
{
    // Odd widths, so rows are padded in the surface and packed in the file.
    for (int bpp : {24, 8, 4, 1}) {
        Canvas cv(37, 11, bpp);
        Paint(cv);
        const Decoded d = Decode(ts::gdi::EncodePng(*cv.surface));
        ASSERT_EQ(d.width, 37) << bpp;
        ASSERT_EQ(d.height, 11) << bpp;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x) {
                const std::uint8_t* p = &d.rgb[(size_t(y) * 37 + size_t(x)) * 3];
                ASSERT_EQ(RGB(p[0], p[1], p[2]), Shown(cv, x, y)) << bpp << " bits at " << x << "," << y;
            }
    }
}

TEST(Png, FlatPicturesCompress)
{
    Canvas cv(1024, 768, 24, 0x80);
    const std::vector<std::uint8_t> png = ts::gdi::EncodePng(*cv.surface);
    ASSERT_FALSE(png.empty());
    EXPECT_LT(png.size(), 1024u * 768u * 3u / 100u);
    EXPECT_EQ(Decode(png).rgb, std::vector<std::uint8_t>(1024 * 768 * 3, 0x80));
}

TEST(Png, ImageMagickReadsTheFile)
{
    if (!tstest::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    Canvas cv(12, 5, 8);
    Paint(cv);
    ts::kernel::MapDrive('Z', "/"); // as a session maps the host root
    tstest::TempDir dir("gdi_png");
    const std::string path = dir / "shot.png";
    ASSERT_TRUE(dir.Write("shot.png", "an older screenshot"));
    ASSERT_TRUE(ts::gdi::WritePng(*cv.surface, path));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "shot.png"); // no temporary left
    const std::string txt = path + ".txt";
    ASSERT_EQ(std::system(("convert " + path + " -depth 8 txt:" + txt).c_str()), 0);
    std::ifstream in(txt);
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        int x, y;
        unsigned r, g, b;
        // "x,y: (r,g,b)  #RRGGBB  srgb(...)"
        if (std::sscanf(line.c_str(), "%d,%d: (%u,%u,%u", &x, &y, &r, &g, &b) != 5) continue;
        EXPECT_EQ(RGB(BYTE(r), BYTE(g), BYTE(b)), cv.at(x, y)) << x << "," << y;
        ++seen;
    }
    EXPECT_EQ(seen, 60);
}

TEST(Png, FailuresAreReported)
{
    Canvas cv(4, 4, 24);
    ts::kernel::MapDrive('Z', "/");
    EXPECT_FALSE(ts::gdi::WritePng(*cv.surface, "/nonexistent-dir/x.png"));
    // A read-only file and a folder are refused and left as they were.
    tstest::TempDir dir("gdi_png");
    ASSERT_TRUE(dir.Write("locked.png", "keep"));
    ::chmod((dir / "locked.png").c_str(), 0444);
    EXPECT_FALSE(ts::gdi::WritePng(*cv.surface, dir / "locked.png"));
    std::ifstream locked(dir / "locked.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(locked), {}), "keep");
    ASSERT_TRUE(dir.MakeFolder("folder.png"));
    EXPECT_FALSE(ts::gdi::WritePng(*cv.surface, dir / "folder.png"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.png"));
    ts::gdi::Surface empty;
    EXPECT_TRUE(ts::gdi::EncodePng(empty).empty());
    EXPECT_FALSE(ts::gdi::WritePng(empty, "/tmp/never-written.png"));
}

} // namespace
