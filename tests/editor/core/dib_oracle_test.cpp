// Files written by ImageMagick from a photograph, read by us and by
// ImageMagick itself: the pixels agree exactly. Literal-heavy RLE8 data and
// every indexed depth are covered this way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "dib_fixtures.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// True only when the command exits with status 0, so a program that is not installed counts as
// failure too.
bool Shell(const std::string& cmd) { return std::system((cmd + " 2>/dev/null").c_str()) == 0; }

// Returns the picture as raw red, green, blue bytes, top row first and without row padding. Output
// shorter than the expected size yields an empty vector, so a partial picture is never compared.
Bytes Rgb(const std::string& file, std::size_t bytes)
{
    FILE* p = popen(("convert '" + file + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    if (!p) return {};
    Bytes out(bytes);
    std::size_t got = std::fread(out.data(), 1, bytes, p);
    pclose(p);
    return got == bytes ? out : Bytes{};
}

std::string Photo()
{
    fs::path dir = fs::path(TS_SHARED_DATA) / "photos";
    if (fs::is_directory(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".jpg") return e.path().string();
    // Empty when the directory is missing or has no file ending in exactly ".jpg"; the test then
    // skips.
    return {};
}

} // namespace

TEST(DibOracle, ImageMagickFilesReadAsImageMagickReadsThem)
{
    std::string photo = Photo();
    if (photo.empty()) GTEST_SKIP() << "no photographs in the shared data";
    TempDrive drive;
    const int w = 203, h = 97;  // odd sizes exercise the row padding
    // The exclamation mark forces the exact size regardless of the photograph's proportions;
    // without it the w and h used below could be wrong. A failure here skips the test, whereas a
    // failing conversion later on fails it.
    if (!Shell("convert '" + photo + "' -resize " + std::to_string(w) + "x" + std::to_string(h) + "! BMP3:" +
             drive.host("BASE.BMP")))
        GTEST_SKIP() << "ImageMagick not available";
    struct Case {
        const char* name;
        const char* options;
        // The bytes per pixel AdjustToFullcolor should return: 1 for a grey result, 3 for RGB.
        int kind;
    } cases[] = {
        {"RLE8.BMP", "+dither -colors 256 -compress RLE", 3},
        {"RLE8D.BMP", "-colors 200 -compress RLE", 3},
        {"PAL8.BMP", "-colors 256 -compress None", 3},
        {"PAL4.BMP", "-colors 16 -compress None", 3},
        {"GREY8.BMP", "-colorspace Gray -type Palette -compress RLE", 1},
        {"GREY64.BMP", "-colorspace Gray -colors 64 -type Palette -compress RLE", 1},  // grey, not the ramp
        {"MONO.BMP", "-monochrome", 1},
        {"RGB24.BMP", "-type TrueColor", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Shell("convert " + drive.host("BASE.BMP") + " " + c.options + " BMP3:" + drive.host(c.name)));
        TDib d;
        std::string path = TempDrive::dos(c.name);
        ASSERT_EQ(d.ReadFile(path.data()), 1);
        ASSERT_EQ(d.AdjustToFullcolor(), c.kind);
        ASSERT_EQ(d.Header.biWidth, w);
        // The reference is decoded from the same converted file, not from the photograph, so
        // colours lost in reducing the palette cannot count as differences.
        Bytes ref = Rgb(drive.host(c.name), std::size_t(w) * h * 3);
        ASSERT_FALSE(ref.empty());
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* r = &ref[(std::size_t(y) * w + x) * 3];
                // GetPixel on a grey image gives the level repeated in three bytes, so one
                // component of the reference is enough to build the expected value.
                DWORD want = c.kind == 1 ? r[2] * 0x010101u : RGB(r[0], r[1], r[2]);
                // Mismatches are counted rather than asserted one by one, since a broken decoder
                // could otherwise print up to 203 x 97 = 19691 failures.
                wrong += d.GetPixel(POINT{std::int16_t(x), std::int16_t(y)}) != want;
            }
        EXPECT_EQ(wrong, 0);
        d.Clear();
    }
}
