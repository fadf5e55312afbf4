// The BMP Suite: every good file the editor reads normalises to the pixels
// of its reference picture (read with ImageMagick as the oracle); every bad
// file fails cleanly or loads safely (the sanitizer build watches).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "dib_fixtures.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Runs the editor's bitmap loader over a shared folder of sample files. The first test takes each
// table row, loads the file, converts it with AdjustToFullcolor and compares the outcome with a
// reference picture, in the way the row's Expect value selects. The second loads the files of the
// b and q folders and checks that the number of global memory blocks returns to its starting
// value. The tests skip themselves when the sample folder they look for is absent, and the first
// also needs ImageMagick.
const fs::path kSuite = fs::path(TS_SHARED_DATA) / "bmpsuite";

// Top-down RGB bytes of a picture, through ImageMagick; empty when unavailable.
Bytes ReferenceRgb(const fs::path& png, int w, int h)
{
    std::string cmd = "convert '" + png.string() + "' -depth 8 rgb:- 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    Bytes out(std::size_t(w) * h * 3);
    // A missing program or picture, or one with too few pixels, delivers fewer bytes than asked.
    // The count is therefore the only error check, and the caller sees an empty result.
    std::size_t got = std::fread(out.data(), 1, out.size(), p);
    pclose(p);
    return got == out.size() ? out : Bytes{};
}

enum class Expect {
    Rgb, // 24-bit, equal to the reference
    GreyOfBlue, // 8-bit grey: each level is the blue of the reference
    InksKept, // 32-bit: the file's bytes kept as K, Y, M, C
    Rgb16, // 24-bit, equal to the reference in the top five bits of each channel
    Refused, // header the editor does not read
};

// The file is looked up under g and the reference under ref. Several files may share one
// reference, since they store the same picture in different ways.
struct Good {
    const char* file;
    const char* reference;
    Expect expect;
};

const Good kGood[] = {
    {"pal1.bmp", "pal1.png", Expect::GreyOfBlue},
    {"pal1bg.bmp", "pal1bg.png", Expect::GreyOfBlue},
    {"pal1wb.bmp", "pal1.png", Expect::GreyOfBlue},
    {"pal4.bmp", "pal4.png", Expect::Rgb},
    {"pal4gs.bmp", "pal4gs.png", Expect::GreyOfBlue},
    {"pal4rle.bmp", "pal4.png", Expect::Rgb},
    {"pal8-0.bmp", "pal8.png", Expect::Rgb},
    {"pal8.bmp", "pal8.png", Expect::Rgb},
    {"pal8gs.bmp", "pal8gs.png", Expect::GreyOfBlue},
    {"pal8nonsquare.bmp", "pal8nonsquare-e.png", Expect::Rgb},
    {"pal8os2.bmp", "pal8.png", Expect::Rgb},
    {"pal8rle.bmp", "pal8.png", Expect::Rgb},
    {"pal8topdown.bmp", "pal8.png", Expect::Rgb},
    {"pal8w124.bmp", "pal8w124.png", Expect::Rgb},
    {"pal8w125.bmp", "pal8w125.png", Expect::Rgb},
    {"pal8w126.bmp", "pal8w126.png", Expect::Rgb},
    {"rgb24.bmp", "rgb24.png", Expect::Rgb},
    {"rgb24pal.bmp", "rgb24.png", Expect::Rgb},
    {"rgb32.bmp", "rgb24.png", Expect::InksKept},
    {"rgb32bf.bmp", "rgb24.png", Expect::InksKept},
    {"rgb32bfdef.bmp", "rgb24.png", Expect::InksKept},
    {"rgb16.bmp", "rgb16.png", Expect::Rgb16},
    {"rgb16-565.bmp", "rgb16-565.png", Expect::Rgb16},
    {"rgb16-565pal.bmp", "rgb16-565.png", Expect::Rgb16},
    {"rgb16bfdef.bmp", "rgb16.png", Expect::Rgb16},
    {"pal8v4.bmp", "pal8.png", Expect::Refused},
    {"pal8v5.bmp", "pal8.png", Expect::Refused},
};

Bytes FileBytes(const fs::path& p)
{
    // A file that cannot be opened gives an empty result, which the first test asserts against.
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stored rows of a 32-bit file, bottom-up, as the block must keep them.
Bytes StoredRows(const Bytes& file, int w, int h)
{
    // Bytes 10 to 13 of a bitmap file hold the offset of the pixels, lowest byte first: 54, 0, 0,
    // 0 means 54. The top byte is made unsigned before the shift so it cannot run into a sign bit.
    std::uint32_t off = file[10] | file[11] << 8 | file[12] << 16 | std::uint32_t(file[13]) << 24;
    // At 4 bytes a pixel the rows need no padding, so the pixels are one run of w * h * 4 bytes.
    return Bytes(file.begin() + off, file.begin() + off + std::size_t(w) * h * 4);
}

} // namespace

TEST(BmpSuite, GoodFilesNormaliseToTheirReference)
{
    if (!fs::is_directory(kSuite / "g")) GTEST_SKIP() << "no BMP Suite in the shared data";
    if (ReferenceRgb(kSuite / "ref" / "pal8.png", 127, 64).empty()) GTEST_SKIP() << "ImageMagick not available";
    for (const Good& g : kGood) {
        SCOPED_TRACE(g.file);
        Bytes file = FileBytes(kSuite / "g" / g.file);
        ASSERT_FALSE(file.empty());
        TDib d;
        int read = Load(d, file);
        if (g.expect == Expect::Refused) {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(d.hDib, 0);
            continue;
        }
        ASSERT_EQ(read, 1);
        int kind = d.AdjustToFullcolor();
        int w = d.Header.biWidth, h = d.Header.biHeight;
        Bytes ref = ReferenceRgb(kSuite / "ref" / g.reference, w, h);
        ASSERT_FALSE(ref.empty()) << g.reference << " is not " << w << " x " << h;
        int mismatches = 0;
        switch (g.expect) {
        case Expect::Rgb:
            ASSERT_EQ(kind, 3);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* r = &ref[(std::size_t(y) * w + x) * 3];
                    mismatches += d.GetPixel(POINT{std::int16_t(x), std::int16_t(y)}) != RGB(r[0], r[1], r[2]);
                }
            break;
        case Expect::GreyOfBlue:
            ASSERT_EQ(kind, 1);
            EXPECT_EQ(d.CheckBits(), 1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    mismatches += d.GetPixel(POINT{std::int16_t(x), std::int16_t(y)}) !=
                                  ref[(std::size_t(y) * w + x) * 3 + 2] * 0x010101u;
            break;
        case Expect::InksKept:
            ASSERT_EQ(kind, 4);
            EXPECT_EQ(d.Mode, MODE_CMYK);
            EXPECT_EQ(PixelsOf(d), StoredRows(file, w, h));
            if (std::string(g.file) == "rgb32.bmp")  // plain B, G, R, x bytes
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = d.GetPointer(x, 0);
                    mismatches += p[0] != ref[x * 3 + 2] || p[1] != ref[x * 3 + 1] || p[2] != ref[x * 3];
                    GlobalUnlock(d.hDib);
                }
            break;
        case Expect::Rgb16:
            // Five bits a channel (six of green in 5-6-5): the low bits differ
            // from the reference's scaling.
            ASSERT_EQ(kind, 3);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* r = &ref[(std::size_t(y) * w + x) * 3];
                    mismatches += (d.GetPixel(POINT{std::int16_t(x), std::int16_t(y)}) & 0xF8F8F8u) !=
                        (RGB(r[0], r[1], r[2]) & 0xF8F8F8u);
                }
            break;
        case Expect::Refused: break;
        }
        EXPECT_EQ(mismatches, 0);
        d.Clear();
    }
}

// Colour tables the file does not hold fail the read; short ones that are
// there are read.
TEST(BmpSuite, FilesMustHoldTheirColourTables)
{
    if (!fs::is_directory(kSuite / "q")) GTEST_SKIP() << "no BMP Suite in the shared data";
    struct Case {
        const char* file;
        int read;
    } cases[] = {
        {"q/pal8oversizepal.bmp", 0}, // 300 colours
        {"q/rgb24largepal.bmp", 0}, // 300 colours
        {"b/badpalettesize.bmp", 0}, // more colours than the file holds
        {"q/pal8os2sp.bmp", 1}, // core header, table ends at the pixels
        {"g/pal8w124.bmp", 1}, {"g/rgb16-565pal.bmp", 1}, // 16 bits with a table of 256 colours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TDib d;
        EXPECT_EQ(Load(d, FileBytes(kSuite / c.file)), c.read);
        d.Clear();
    }
}

TEST(BmpSuite, BadAndQuestionableFilesFailCleanly)
{
    if (!fs::is_directory(kSuite / "b")) GTEST_SKIP() << "no BMP Suite in the shared data";
    int files = 0;
    for (const char* dir : {"b", "q"}) {
        for (const auto& e : fs::directory_iterator(kSuite / dir)) {
            SCOPED_TRACE(e.path().string());
            Bytes file = FileBytes(e.path());
            // Counted before the object exists, so a block left by loading, converting or clearing
            // shows up in the later comparison.
            std::size_t blocks = ts::kernel::GlobalBlockCount();
            TDib d;
            if (Load(d, file)) {
                int kind = d.AdjustToFullcolor();
                // A result of 0 is accepted here, since a damaged file may load and still fail to
                // convert.
                EXPECT_TRUE(kind == 1 || kind == 3 || kind == 4 || kind == 0);
                if (kind) {
                    // A working image walks safely end to end.
                    EXPECT_NE(d.GetPixel(POINT{std::int16_t(d.Header.biWidth - 1), 0}), 0xFFFFFFFFu);
                }
            }
            // Clearing must come before the count is compared, as a loaded image still holds its
            // block.
            d.Clear();
            EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
            ++files;
        }
    }
    // Empty folders would otherwise let the test pass without loading anything.
    EXPECT_GT(files, 0);
}
