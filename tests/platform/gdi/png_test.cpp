// The PNG writer: structure and checksums read back here, and the pixels
// read back by ImageMagick as an independent decoder when it is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/platform/gdi/canvas.h"

using gdi_test::Canvas;

namespace {

// Takes the encoder's output apart by hand and compares the recovered pixels with the canvas, then
// has an outside decoder do the same. The first test walks the chunks, gathers the IDAT data,
// unpacks its stored blocks into raw scan lines and checks those, each stage relying on the one
// before. Paint gives both tests an indexed picture, while the expected colours come from the
// canvas. The checksums are computed here independently of the writer.
std::uint32_t Be32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Bitwise CRC-32 with the reflected polynomial, as PNG uses it: it starts from all ones and is
// inverted at the end. Slow, but it needs no table.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A picture with every kind of pixel: 8-bit indexed through a palette, so
// the writer must expand indices to colours.
void Paint(Canvas& cv)
{
    // The index wraps at 256, so x = 40 in row 0 gives 280 & 255 = 24.
    for (int y = 0; y < cv.surface->height; ++y)
        for (int x = 0; x < cv.surface->width; ++x) ts::gdi::SetPixelValue(*cv.surface, x, y, static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF));
}

TEST(Png, ChunksChecksumsAndStoredBlocks)
{
    // Wide enough that the image data needs more than one stored block.
    Canvas cv(300, 80, 8);
    Paint(cv);
    const std::vector<std::uint8_t> png = ts::gdi::EncodePng(*cv.surface);
    ASSERT_GT(png.size(), 8u);
    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_EQ(0, std::memcmp(png.data(), sig, 8));
    std::size_t pos = 8;
    std::vector<std::uint8_t> idat;
    std::vector<std::string> order;
    // A chunk is 12 bytes besides its data: length, type and CRC, 4 each. The length is checked
    // against the buffer before it is used to index.
    while (pos + 12 <= png.size()) {
        const std::uint32_t len = Be32(&png[pos]);
        ASSERT_LE(pos + 12 + len, png.size());
        const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        // The CRC covers the type and the data but not the length field, hence the start at pos +
        // 4 and len + 4 bytes.
        EXPECT_EQ(Be32(&png[pos + 8 + len]), Crc(&png[pos + 4], len + 4)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Be32(&png[pos + 8]), 300u);
            EXPECT_EQ(Be32(&png[pos + 12]), 80u);
            EXPECT_EQ(png[pos + 16], 8);  // bit depth
            EXPECT_EQ(png[pos + 17], 2);  // RGB
        }
        if (type == "IDAT") idat.insert(idat.end(), &png[pos + 8], &png[pos + 8 + len]);
        order.push_back(type);
        pos += 12 + len;
    }
    EXPECT_EQ(pos, png.size());
    ASSERT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // zlib header, stored blocks, Adler-32 of the raw scan lines.
    ASSERT_GE(idat.size(), 6u);
    // The two zlib header bytes, read as one big-endian number, must be a multiple of 31.
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
    std::vector<std::uint8_t> raw;
    std::size_t p = 2;
    bool last = false;
    int blocks = 0;
    while (!last) {
        ASSERT_LE(p + 5, idat.size());
        // Bit 0 marks the final block and bits 1 and 2 give its type, 0 for stored. Stored data
        // ends on a byte boundary, so the next header starts on a whole byte.
        last = idat[p] & 1;
        EXPECT_EQ(idat[p] & 6, 0);  // stored
        // The length is low byte first and is followed by its complement. At most 65535 bytes fit
        // one block, and the picture has 80 * 901 = 72080.
        const unsigned n = idat[p + 1] | (idat[p + 2] << 8), nn = idat[p + 3] | (idat[p + 4] << 8);
        EXPECT_EQ(n ^ 0xFFFF, nn);
        ASSERT_LE(p + 5 + n, idat.size());
        raw.insert(raw.end(), &idat[p + 5], &idat[p + 5 + n]);
        p += 5 + n;
        ++blocks;
    }
    EXPECT_GT(blocks, 1);
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(80 * (1 + 300 * 3)));
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    // The block loop leaves p just past the final block, at the Adler-32, which is big-endian
    // unlike the block lengths.
    EXPECT_EQ(Be32(&idat[p]), (b << 16) | a);
    for (int y = 0; y < 80; y += 13)
        for (int x = 0; x < 300; x += 17) {
            // A row is 901 bytes: a filter byte, then 300 pixels of 3. Pixel (17, 13) starts at 13
            // * 901 + 1 + 51 = 11765.
            const std::uint8_t* px = &raw[static_cast<std::size_t>(y) * 901 + 1 + static_cast<std::size_t>(x) * 3];
            EXPECT_EQ(RGB(px[0], px[1], px[2]), cv.at(x, y)) << x << "," << y;
        }
}

TEST(Png, ImageMagickReadsThePixels)
{
    if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    Canvas cv(12, 5, 8);
    Paint(cv);
    char name[] = "/tmp/gdi_png_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = std::string(name) + ".png";
    // mkstemp needs the X's at the end of the name, so the suffix is added afterwards by renaming.
    std::rename(name, path.c_str());
    ASSERT_TRUE(ts::gdi::WritePng(*cv.surface, path));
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
        EXPECT_EQ(RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)), cv.at(x, y)) << x << "," << y;
        ++seen;
    }
    // 12 * 5 pixels. Lines that do not parse are skipped, so without this count unreadable output
    // would pass.
    EXPECT_EQ(seen, 60);
    std::remove(path.c_str());
    std::remove(txt.c_str());
    EXPECT_FALSE(ts::gdi::WritePng(*cv.surface, "/nonexistent-dir/x.png"));
}

} // namespace
