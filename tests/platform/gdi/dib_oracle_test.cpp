// BMP files written by ImageMagick (an independent encoder and decoder) read
// as packed DIBs: every pixel must match what ImageMagick reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gdi/surface_dc.h"
#include "tests/support/host_tools.h"

namespace {

// Has ImageMagick draw one picture in several BMP depths and compressions, then compares two
// decodings of each file pixel by pixel. The file is loaded whole by `ReadFile` and its packed DIB
// part becomes a bitmap whose surface is read, while `OracleOf` has ImageMagick dump the same file
// as text and parses that into a map.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// ImageMagick's own reading of the file: (x, y) -> colour.
std::map<std::pair<int, int>, COLORREF> OracleOf(const std::string& bmp)
{
    std::map<std::pair<int, int>, COLORREF> px;
    const std::string txt = bmp + ".txt";
    // A failed conversion gives an empty map, which the caller's pixel count check turns into a
    // test failure.
    if (std::system(("convert " + bmp + " -depth 8 txt:" + txt).c_str()) != 0) return px;
    std::ifstream in(txt);
    std::string line;
    while (std::getline(in, line)) {
        int x, y;
        unsigned r, g, b;
        // Only lines that give all five numbers are pixels; the comment line heading the dump is
        // passed over here.
        if (std::sscanf(line.c_str(), "%d,%d: (%u,%u,%u", &x, &y, &r, &g, &b) == 5)
            px[{x, y}] = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    }
    std::remove(txt.c_str());
    return px;
}

TEST(DibOracle, ImageMagickBitmapsDecodeAlike)
{
    if (!tstest::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    struct Case {
        const char* what;
        const char* options;
        int bits;
        DWORD compression;
    } cases[] = {
        {"24 bits", "-type truecolor", 24, BI_RGB},
        {"8-bit palette", "-colors 200 -type palette -compress None", 8, BI_RGB},
        {"8-bit run-length", "-colors 200 -type palette -compress RLE", 8, BI_RLE8},
        {"4-bit palette", "-colors 9 -type palette -compress None", 4, BI_RGB},
        {"1 bit", "-threshold 50% -type bilevel", 1, BI_RGB},
    };
    char dir[] = "/tmp/gdi_oracle_XXXXXX";
    // `mkdtemp` writes the final name over the X's, so `dir` has to be a writable array.
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (const Case& c : cases) {
        const std::string bmp = std::string(dir) + "/pic.bmp";
        // An odd width so rows need padding; a picture with flat areas and
        // detail so run-length data has both runs and literals.
        const std::string cmd = std::string("convert -size 37x11 gradient:red-blue -fill '#30C060' -draw 'rectangle 4,2 20,6' ") +
                                "-fill white -draw 'point 30,3' " + c.options + " BMP3:" + bmp;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.what;
        const std::vector<std::uint8_t> file = ReadFile(bmp);
        // 14 bytes of BMP file header and 40 of `BITMAPINFOHEADER` must be there before the header
        // is read below.
        ASSERT_GT(file.size(), 14u + 40u) << c.what;
        const auto* hdr = reinterpret_cast<const BITMAPINFOHEADER*>(file.data() + 14);
        // The encoder may pick another format than the options ask for. That would leave the
        // intended decoder path untested, so it counts as a failure, but the remaining cases still
        // run.
        if (hdr->biBitCount != c.bits || hdr->biCompression != c.compression) {
            ADD_FAILURE() << c.what << ": ImageMagick wrote " << hdr->biBitCount << " bits, compression "
                          << hdr->biCompression;
            continue;
        }
        // A packed DIB starts at the info header, so the file header is left out of both pointer
        // and size.
        const HBITMAP bmpHandle = ts::gdi::CreateBitmapFromPackedDib(file.data() + 14, file.size() - 14);
        ASSERT_NE(bmpHandle, 0) << c.what;
        const ts::gdi::Surface* s = ts::gdi::SurfaceOfBitmap(bmpHandle);
        ASSERT_EQ(s->width, 37);
        ASSERT_EQ(s->height, 11);
        const auto oracle = OracleOf(bmp);
        // All 407 pixels must be present, or the loop below would pass over the absent ones
        // unnoticed.
        ASSERT_EQ(oracle.size(), 37u * 11u) << c.what;
        for (const auto& [at, colour] : oracle)
            ASSERT_EQ(ts::gdi::ReadPixel(*s, at.first, at.second), colour)
                << c.what << " at " << at.first << "," << at.second;
        DeleteObject(bmpHandle);
        std::remove(bmp.c_str());
    }
    rmdir(dir);
}

} // namespace
