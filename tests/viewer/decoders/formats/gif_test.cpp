// gifdec on files ImageMagick writes: the first frame on the logical
// screen, plain and interlaced, transparent pixels and the screen around a
// smaller frame white.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/formats/plugin_host.h"

namespace {

using namespace decode_test;

TEST(GifDecoder, FirstFrameAsImageMagickReadsIt)
{
    ASSERT_TRUE(HaveTool("convert"));
    PluginDecoder gif("gifdec.dll");
    ASSERT_NE(gif.get(), nullptr);
    TempDir dir;
    const std::string chart = WriteChartPpm(dir);
    struct Case {
        const char* name;
        std::string make; // the command that writes the file (its name follows)
    };
    const Case cases[] = {
        {"plain", "convert '" + chart + "' -colors 128"},
        {"interlaced", "convert '" + chart + "' -colors 64 -interlace GIF"},
        {"transparent", "convert '" + chart + "' -colors 32 -transparent '" + "rgb(200,30,0)'"},
        // Two frames: a 20 x 10 one at (5, 7) of a 40 x 30 screen, then a
        // whole green one that must not show.
        {"offset", "convert -size 20x10 xc:red -repage 40x30+5+7 -size 40x30 xc:green -repage 40x30+0+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / (std::string(c.name) + ".gif");
        ASSERT_TRUE(RunQuiet(c.make + " '" + file.string() + "'"));
        const auto ref = dir.path() / "ref.ppm";
        ASSERT_TRUE(RunQuiet(
            "convert '" + file.string() + "[0]' -background white -flatten -depth 8 ppm:'" + ref.string() + "'"));
        Picture reference, ours;
        ASSERT_TRUE(ReadPpmAsBgr(ref, reference));
        RecordingHost host;
        ASSERT_EQ(host.decode(gif.get(), DosPathOf(file), ours), DEC_OK);
        EXPECT_TRUE(ours.everyPixelOnce());
        std::string where;
        EXPECT_EQ(MaxDifference(ours, reference, &where), 0) << where;
    }
}

} // namespace
