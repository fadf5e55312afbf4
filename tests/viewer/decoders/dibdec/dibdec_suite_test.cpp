// The DIB decoder on the BMP Suite: the good files it reads match
// ImageMagick's reading, the variants it does not read are refused, and bad
// or truncated files end with a result code, never a crash.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/dibdec/dib_decode.h"

namespace {

using namespace decode_test;

struct SuiteCase {
    const char* file;
    std::int16_t code;
    BYTE mask;  // bits of each channel compared with the reference
};

// 16-bit files: ImageMagick scales five bits to eight, the decoder shifts
// them (and keeps the top green bits in red's low bits), so only the top
// five bits are compared.
const SuiteCase kGoodFiles[] = {
    {"pal1.bmp", DEC_OK, 0xFF},
    {"pal1bg.bmp", DEC_OK, 0xFF},
    {"pal1wb.bmp", DEC_OK, 0xFF},
    {"pal4.bmp", DEC_OK, 0xFF},
    {"pal4gs.bmp", DEC_OK, 0xFF},
    {"pal4rle.bmp", DEC_UNSUPPORTED, 0},
    {"pal8-0.bmp", DEC_OK, 0xFF},
    {"pal8.bmp", DEC_OK, 0xFF},
    {"pal8gs.bmp", DEC_OK, 0xFF},
    {"pal8nonsquare.bmp", DEC_OK, 0xFF},
    {"pal8os2.bmp", DEC_OK, 0xFF},
    {"pal8rle.bmp", DEC_UNSUPPORTED, 0},
    {"pal8topdown.bmp", DEC_OK, 0xFF},
    {"pal8v4.bmp", DEC_OK, 0xFF},
    {"pal8v5.bmp", DEC_OK, 0xFF},
    {"pal8w124.bmp", DEC_OK, 0xFF},
    {"pal8w125.bmp", DEC_OK, 0xFF},
    {"pal8w126.bmp", DEC_OK, 0xFF},
    {"rgb16-565.bmp", DEC_UNSUPPORTED, 0},
    {"rgb16-565pal.bmp", DEC_UNSUPPORTED, 0},
    {"rgb16.bmp", DEC_OK, 0xF8},
    {"rgb16bfdef.bmp", DEC_UNSUPPORTED, 0},
    {"rgb24.bmp", DEC_OK, 0xFF},
    {"rgb24pal.bmp", DEC_OK, 0xFF},
    {"rgb32.bmp", DEC_OK, 0xFF},
    {"rgb32bf.bmp", DEC_UNSUPPORTED, 0},
    {"rgb32bfdef.bmp", DEC_UNSUPPORTED, 0},
};

const SuiteCase kBadFiles[] = {
    {"badbitcount.bmp", DEC_UNSUPPORTED, 0}, {"badbitssize.bmp", DEC_OK, 0}, // the image-size field is not used
    {"baddens1.bmp", DEC_OK, 0}, {"baddens2.bmp", DEC_OK, 0}, {"badfilesize.bmp", DEC_OK, 0},
    {"badheadersize.bmp", DEC_OK, 0}, // palette taken after the 66-byte header
    {"badpalettesize.bmp", DEC_OK, 0}, // colours used is not consulted
    {"badplanes.bmp", DEC_UNSUPPORTED, 0}, {"badrle.bmp", DEC_UNSUPPORTED, 0}, {"badrle4.bmp", DEC_UNSUPPORTED, 0},
    {"badrle4bis.bmp", DEC_UNSUPPORTED, 0}, {"badrle4ter.bmp", DEC_UNSUPPORTED, 0},
    {"badrlebis.bmp", DEC_UNSUPPORTED, 0}, {"badrleter.bmp", DEC_UNSUPPORTED, 0}, {"badwidth.bmp", DEC_UNSUPPORTED, 0},
    {"pal8badindex.bmp", DEC_OK, 0}, // all 256 entries are read
    {"reallybig.bmp", DEC_UNSUPPORTED, 0}, {"rgb16-880.bmp", DEC_UNSUPPORTED, 0},
    {"rletopdown.bmp", DEC_UNSUPPORTED, 0}, {"shortfile.bmp", DEC_OK, 0}, // the missing rows are black
};

bool HaveSuite()
{
    return std::filesystem::is_directory(SharedData("bmpsuite/g")) && std::filesystem::is_directory(SharedData("bmpsuite/b"));
}

void Mask(Picture& p, BYTE mask)
{
    for (BYTE& b : p.bgr) b &= mask;
}

TEST(DibDecSuite, GoodFilesMatchTheReferenceOrAreRefused)
{
    if (!HaveSuite()) GTEST_SKIP() << "no BMP Suite in the shared data";
    TempDir scratch;
    for (const SuiteCase& c : kGoodFiles) {
        SCOPED_TRACE(c.file);
        auto file = SharedData("bmpsuite/g") / c.file;
        RecordingHost host;
        Picture ours;
        ASSERT_EQ(host.decode(IMAGEDECODE, DosPathOf(file), ours), c.code);
        if (c.code != DEC_OK) continue;
        EXPECT_TRUE(ours.everyPixelOnce());
        Picture reference;
        ASSERT_TRUE(ReadWithImageMagick(file, scratch, reference));
        Mask(ours, c.mask);
        Mask(reference, c.mask);
        std::string where;
        EXPECT_EQ(MaxDifference(ours, reference, &where), 0) << where;
    }
}

TEST(DibDecSuite, BadFilesEndWithTheirResultCode)
{
    if (!HaveSuite()) GTEST_SKIP() << "no BMP Suite in the shared data";
    for (const SuiteCase& c : kBadFiles) {
        SCOPED_TRACE(c.file);
        RecordingHost host;
        Picture picture;
        EXPECT_EQ(host.decode(IMAGEDECODE, DosPathOf(SharedData("bmpsuite/b") / c.file), picture), c.code);
        if (c.code == DEC_OK) {
            EXPECT_TRUE(picture.everyPixelOnce());
        }
    }
}

// Every file of the suite, whole and cut at many points: a result code, and
// when it is 0 a complete picture of the reported size.
TEST(DibDecSuite, EveryFileWholeOrTruncatedEndsCleanly)
{
    if (!HaveSuite()) GTEST_SKIP() << "no BMP Suite in the shared data";
    TempDir scratch;
    for (const char* folder : {"g", "q", "b", "x"}) {
        auto dir = SharedData("bmpsuite") / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            Bytes whole = ReadHostFile(entry.path());
            std::vector<std::size_t> cuts;
            for (std::size_t n = 0; n < std::min<std::size_t>(whole.size(), 80); ++n) cuts.push_back(n);
            for (std::size_t n = 80; n < whole.size(); n += whole.size() / 37 + 1) cuts.push_back(n);
            cuts.push_back(whole.size());
            for (std::size_t n : cuts) {
                SCOPED_TRACE(entry.path().filename().string() + " cut to " + std::to_string(n));
                Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
                std::string path = scratch.write("CUT.BMP", cut);
                RecordingHost host;
                Picture picture;
                if (host.decode(IMAGEDECODE, path, picture) == DEC_OK) {
                    EXPECT_TRUE(picture.everyPixelOnce());
                }
            }
        }
    }
}

} // namespace
