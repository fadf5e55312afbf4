// The access library's reading of pacs that ImageMagick writes, against
// ImageMagick's own reading of the same files.
//
// Tolerance: each channel within 2 of ImageMagick's value, and the mean
// difference under 0.6 (measured: worst 2, mean 0.17 to 0.47). Both readings
// use the published conversion scaled to the full luma range; ImageMagick's
// luma gain is about 0.2 % higher and it rounds the chroma means at another
// point, which moves a channel by 1 or 2.
//
// Resolutions 4 and 5 are not compared: ImageMagick looks for the compressed
// residuals its own writer leaves out and reports the file corrupt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/outside/pcdlib/pac_fixture.h"

namespace {

using namespace decode_test;
using namespace pac_test;

struct Difference {
    int worst = -1;
    double mean = 0;
};

Difference Compare(const Picture& ours, const Picture& theirs, std::string* where)
{
    Difference d;
    d.worst = MaxDifference(ours, theirs, where);
    if (d.worst < 0) return d;
    double sum = 0;
    for (std::size_t i = 0; i < ours.bgr.size(); ++i) sum += std::abs(int(ours.bgr[i]) - int(theirs.bgr[i]));
    d.mean = sum / static_cast<double>(ours.bgr.size());
    return d;
}

class PcdlibOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!RunQuiet("convert -version")) GTEST_SKIP() << "ImageMagick is not installed";
    }

    // Writes `source` as a pac with ImageMagick and compares every resolution.
    void CompareLevels(const std::string& source, const std::string& name)
    {
        const auto pac = dir_.path() / (name + ".PCD");
        ASSERT_TRUE(RunQuiet("convert " + source + " '" + pac.string() + "'")) << source;
        const std::string dosPath = DosPathOf(pac);
        for (const std::int16_t resolution : {PCD_BASE16, PCD_BASE4, PCD_BASE}) {
            SCOPED_TRACE("resolution " + std::to_string(resolution));
            Picture ours, theirs;
            ASSERT_EQ(LoadResolution(dosPath, resolution, ours), PCD_OK);
            ASSERT_TRUE(ReadWithImageMagick(pac.string() + "[" + std::to_string(resolution) + "]", dir_, theirs));
            std::string where;
            const Difference d = Compare(ours, theirs, &where);
            std::printf("%s resolution %d: %dx%d, worst %d at %s, mean %.3f\n", name.c_str(), resolution,
                        ours.width, ours.height, d.worst, where.c_str(), d.mean);
            EXPECT_GE(d.worst, 0) << "sizes differ: ours " << ours.width << "x" << ours.height << ", theirs "
                                  << theirs.width << "x" << theirs.height;
            EXPECT_LE(d.worst, 2) << where;
            EXPECT_LT(d.mean, 0.6);
        }
    }

    TempDir dir_;
};

TEST_F(PcdlibOracle, SyntheticPicturesWithStrongColour)
{
    // Saturated bars and a colour ramp, landscape; the same turned portrait.
    CompareLevels("-size 768x512 -seed 7 plasma:red-blue", "PLASMA");
    CompareLevels("-size 768x512 gradient:yellow-navy -fill red -draw 'rectangle 100,100 300,200' "
                  "-fill lime -draw 'circle 500,300 560,360'",
                  "BARS");
    CompareLevels("-size 512x768 gradient:red-blue -fill white -draw 'rectangle 10,10 60,90'", "PORTRAIT");
}

TEST_F(PcdlibOracle, SharedPhotos)
{
    for (const char* name : {"Landscape_1", "Portrait_1", "Landscape_6", "Portrait_6"}) {
        const auto photo = SharedData(std::string("photos/") + name + ".jpg");
        if (!std::filesystem::exists(photo)) GTEST_SKIP() << "no shared photos";
        SCOPED_TRACE(name);
        CompareLevels("'" + photo.string() + "'", name);
    }
}

} // namespace
