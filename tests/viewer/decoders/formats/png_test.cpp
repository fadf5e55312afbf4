// pngdec on files ImageMagick writes in every colour type and depth, plain
// and interlaced: the same pixels as ImageMagick reads from them, pixels
// with alpha over white (or the file's background colour).
#include <gtest/gtest.h>

#include "tests/viewer/decoders/formats/plugin_host.h"

namespace {

using namespace decode_test;

// Decodes PNG files that ImageMagick has just written and compares the plug-in's pixels with the
// ones ImageMagick reads back. A table of writer options drives the main comparison, one file per
// row, all in one temporary directory. Two further tests cover the background colour a file
// carries and the dealings with the host: a stop answered during delivery, and a second call made
// while a decode is still running.
struct PngCase {
    const char* name;
    const char* options; // ImageMagick options for writing
    // Selects the source chart with an alpha channel and loosens the allowed difference from 0 to
    // 1 level.
    bool alpha;
};

// For the low palette depths the -colors limit matches what the indices can address: 1 bit reaches
// 2 entries, 2 bits 4, 4 bits 16. The name also becomes the file's stem, inside single quotes on
// the command line.
const PngCase kPngCases[] = {
    {"grey1", "-colorspace gray -define png:color-type=0 -define png:bit-depth=1", false},
    {"grey2", "-colorspace gray -define png:color-type=0 -define png:bit-depth=2", false},
    {"grey4", "-colorspace gray -define png:color-type=0 -define png:bit-depth=4", false},
    {"grey8", "-colorspace gray -define png:color-type=0 -define png:bit-depth=8", false},
    {"grey16", "-colorspace gray -define png:color-type=0 -define png:bit-depth=16", false},
    {"rgb8", "-define png:color-type=2 -define png:bit-depth=8", false},
    {"rgb16", "-define png:color-type=2 -define png:bit-depth=16", false},
    {"palette1", "-colors 2 -define png:color-type=3 -define png:bit-depth=1", false},
    {"palette2", "-colors 4 -define png:color-type=3 -define png:bit-depth=2", false},
    {"palette4", "-colors 16 -define png:color-type=3 -define png:bit-depth=4", false},
    {"palette8", "-colors 200 -define png:color-type=3 -define png:bit-depth=8", false},
    {"rgb8-interlaced", "-interlace PNG -define png:color-type=2", false},
    {"palette8-interlaced", "-colors 100 -interlace PNG -define png:color-type=3", false},
    {"grey-alpha8", "-colorspace gray -define png:color-type=4 -define png:bit-depth=8", true},
    {"grey-alpha16", "-colorspace gray -define png:color-type=4 -define png:bit-depth=16", true},
    {"rgba8", "-define png:color-type=6 -define png:bit-depth=8", true},
    {"rgba16", "-define png:color-type=6 -define png:bit-depth=16", true},
    {"rgba8-interlaced", "-interlace PNG -define png:color-type=6", true},
    {"palette-alpha", "-colors 64 -define png:color-type=3", true},
};

TEST(PngDecoder, EveryColourTypeAndDepthAsImageMagickReadsIt)
{
    ASSERT_TRUE(HaveTool("convert"));
    PluginDecoder png("pngdec.dll");
    ASSERT_NE(png.get(), nullptr);
    TempDir dir;
    const std::string opaque = WriteChartPpm(dir), alpha = WriteChartPam(dir);
    for (const PngCase& c : kPngCases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".png");
        ASSERT_TRUE(RunQuiet("convert '" + (c.alpha ? alpha : opaque) + "' " + c.options + " '" + file.string() + "'"));
        Picture reference, ours;
        // The reference is read from the PNG just written, not from the chart, so colours lost in
        // writing, as with 16 palette entries, do not count against the decoder. Depth 8 brings
        // the 16-bit rows to the samples being compared.
        ASSERT_TRUE(RunQuiet("convert '" + file.string() + "' -background white -flatten -depth 8 ppm:'" +
            (dir.path() / "ref.ppm").string() + "'"));
        ASSERT_TRUE(ReadPpmAsBgr(dir.path() / "ref.ppm", reference));
        RecordingHost host;
        ASSERT_EQ(host.decode(png.get(), DosPathOf(file), ours), DEC_OK);
        EXPECT_TRUE(ours.everyPixelOnce());
        std::string where;
        // Over white, ImageMagick blends in 16 bits and rounds once.
        EXPECT_LE(MaxDifference(ours, reference, &where), c.alpha ? 1 : 0) << where;
    }
}

TEST(PngDecoder, TransparencyLiesOverTheFilesBackgroundColour)
{
    PluginDecoder png("pngdec.dll");
    TempDir dir;
    const auto file = dir.path() / "bg.png";
    // A clear 4 x 2 picture whose background chunk names dark blue.
    ASSERT_TRUE(
        RunQuiet("convert -size 4x2 xc:none -define png:color-type=6 -background '#102080' '" + file.string() + "'"));
    ASSERT_TRUE(RunQuiet("command -v convert"));
    Picture ours;
    RecordingHost host;
    ASSERT_EQ(host.decode(png.get(), DosPathOf(file), ours), DEC_OK);
    ASSERT_EQ(ours.width, 4);
    // Pixels are stored blue first, so #102080 appears as 80, 20, 10. White in its place would
    // give 255 in all three bytes.
    EXPECT_EQ(ours.bgr[0], 0x80);
    EXPECT_EQ(ours.bgr[1], 0x20);
    EXPECT_EQ(ours.bgr[2], 0x10);
}

TEST(PngDecoder, HostsStopAndReentryAsWithTheOtherDecoders)
{
    PluginDecoder png("pngdec.dll");
    TempDir dir;
    const auto file = dir.path() / "tall.png";
    ASSERT_TRUE(RunQuiet("convert -size 300x400 gradient:red-blue '" + file.string() + "'"));
    RecordingHost stop;
    // The host answers with the cancel code whatever the block's index; the decoder must hand that
    // code back as its result and deliver nothing after the first block.
    stop.answer = [](std::size_t) { return std::int16_t{DEC_CANCELLED}; };
    Picture picture;
    EXPECT_EQ(stop.decode(png.get(), DosPathOf(file), picture), DEC_CANCELLED);
    EXPECT_EQ(picture.blocks.size(), 1u);

    RecordingHost reenter;
    std::int16_t inner = 0;
    const std::string path = DosPathOf(file);
    // The nested call is made once, during block 0, while the outer decode is still on the stack.
    // It must be turned away as busy, and the outer decode must still finish with every pixel
    // delivered once.
    reenter.inside = [&](std::size_t i) {
        DECODESIZE size{};
        if (i == 0) inner = png.get()(0, path.c_str(), DECODE_INFO, &size);
    };
    EXPECT_EQ(reenter.decode(png.get(), path, picture), DEC_OK);
    EXPECT_EQ(inner, DEC_BUSY);
    EXPECT_TRUE(picture.everyPixelOnce());
}

} // namespace
