// The demo as a user runs it: the launcher, headless, writes the settled
// screen; the chart's colour bars must be on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string run(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
    return out;
}

} // namespace

TEST(Demo, HeadlessRunWritesTheScreenWithTheChart)
{
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick missing";
    std::string dir = testing::TempDir() + "tsdemo";
    std::string png = dir + "/screen.png";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    std::string launch = std::string(TS_PROGRAM_DIR) + "/tsdemo --user-root " + dir + "/c --screenshot " + png;
    ASSERT_EQ(std::system(launch.c_str()), 0);
    EXPECT_EQ(run("identify -format %wx%h " + png), "1024x768");
    // One row through the colour bars, as text: "x,y: (r,g,b) ...".
    std::string row = run("convert " + png + " -crop 1024x1+0+150 -depth 8 txt:-");
    for (const char* colour : {"#FFFF00", "#00FFFF", "#FF00FF", "#0000FF"})
        EXPECT_NE(row.find(colour), std::string::npos) << colour;
}
