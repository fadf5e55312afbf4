// webpdec on files cwebp writes: lossless ones give the source's pixels,
// lossy ones what dwebp decodes (within 2 per channel), alpha over white;
// the first frame of an animation.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/formats/plugin_host.h"

namespace {

using namespace decode_test;

// Encodes small pictures with the WebP tools, decodes them through the plug-in and checks the
// pixels. Still pictures are compared whole with a reference PPM, whose origin depends on whether
// the encoding kept the source's values. The animation is checked by its width and the first
// pixel's colour alone, which is enough to tell its two frames apart.
TEST(WebpDecoder, LosslessLossyAndAlpha)
{
    ASSERT_TRUE(HaveTool("cwebp") && HaveTool("dwebp") && HaveTool("convert"));
    PluginDecoder webp("webpdec.dll");
    ASSERT_NE(webp.get(), nullptr);
    TempDir dir;
    const std::string chart = WriteChartPpm(dir), alpha = WriteChartPam(dir);
    const auto png = dir.path() / "chart.png", alphaPng = dir.path() / "alpha.png";
    ASSERT_TRUE(RunQuiet("convert '" + chart + "' '" + png.string() + "'"));
    ASSERT_TRUE(RunQuiet("convert '" + alpha + "' '" + alphaPng.string() + "'"));
    struct Case {
        const char* name;
        std::string source, options;
        int tolerance;
    };
    // The -exact option keeps the colour values under fully clear pixels, which cwebp may
    // otherwise change. The alpha row allows 1 level for rounding in the blend over white.
    const Case cases[] = {
        {"lossless", png.string(), "-lossless", 0},
        {"lossy", png.string(), "-q 75", 2},
        {"lossless-alpha", alphaPng.string(), "-lossless -exact", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".webp");
        ASSERT_TRUE(RunQuiet("cwebp " + c.options + " '" + c.source + "' -o '" + file.string() + "'"));
        Picture reference, ours;
        const std::string ref = (dir.path() / "ref.ppm").string();
        // The tolerance doubles as the switch between references: 2 means lossy, where the source
        // no longer holds the encoded pixels and dwebp has to supply them. Giving the lossy row
        // another tolerance without changing this test would compare it with the source instead.
        if (c.tolerance == 2)
            ASSERT_TRUE(RunQuiet("dwebp '" + file.string() + "' -ppm -o '" + ref + "'"));
        else
            ASSERT_TRUE(RunQuiet("convert '" + c.source + "' -background white -flatten -depth 8 ppm:'" + ref + "'"));
        ASSERT_TRUE(ReadPpmAsBgr(ref, reference));
        RecordingHost host;
        ASSERT_EQ(host.decode(webp.get(), DosPathOf(file), ours), DEC_OK);
        EXPECT_TRUE(ours.everyPixelOnce());
        std::string where;
        EXPECT_LE(MaxDifference(ours, reference, &where), c.tolerance) << where;
    }
}

TEST(WebpDecoder, FirstFrameOfAnAnimation)
{
    ASSERT_TRUE(HaveTool("img2webp") || HaveTool("convert"));
    PluginDecoder webp("webpdec.dll");
    TempDir dir;
    const auto red = dir.path() / "red.png", blue = dir.path() / "blue.png", anim = dir.path() / "anim.webp";
    ASSERT_TRUE(RunQuiet("convert -size 8x6 xc:red '" + red.string() + "'"));
    ASSERT_TRUE(RunQuiet("convert -size 8x6 xc:blue '" + blue.string() + "'"));
    ASSERT_TRUE(
        RunQuiet("img2webp -lossless '" + red.string() + "' '" + blue.string() + "' -o '" + anim.string() + "'"));
    Picture ours;
    RecordingHost host;
    ASSERT_EQ(host.decode(webp.get(), DosPathOf(anim), ours), DEC_OK);
    ASSERT_EQ(ours.width, 8);
    // In blue-first order the red frame gives 0 in byte 0 and 255 in byte 2; the blue second frame
    // would give the reverse.
    EXPECT_EQ(ours.bgr[0], 0);
    EXPECT_EQ(ours.bgr[2], 255);
}

} // namespace
