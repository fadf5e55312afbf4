// The new decoders on hostile files: other formats, empty and cut-short
// files, sides the contract cannot carry, headers that claim a huge picture
// over a few bytes (refused before any memory is taken), and damaged data.
// Each ends with a result code or with the rows the file held and black for
// the rest; none delivers a pixel twice or outside the picture.
#include <gtest/gtest.h>

#include <array>

#include "tests/viewer/decoders/common/byte_builder.h"
#include "tests/viewer/decoders/formats/plugin_host.h"

namespace {

using namespace decode_test;

std::uint32_t Crc32(const Bytes& data, std::size_t from)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBe32(Bytes& b, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<BYTE>(v >> s));
}

void Chunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBe32(png, Crc32(png, start));
}

// A PNG header for an 8-bit RGB picture of the given sides, a few bytes of
// image data and the end chunk.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    Chunk(png, "IEND", {});
    return png;
}

Bytes GifClaiming(unsigned width, unsigned height)
{
    ByteBuilder b;
    b.text("GIF89a").u16(width).u16(height).u8(0x80).u8(0).u8(0); // a two-colour global table
    b.u8(0).u8(0).u8(0).u8(255).u8(255).u8(255);
    b.u8(',').u16(0).u16(0).u16(width).u16(height).u8(0);
    b.u8(2).u8(2).u8(0x4C).u8(0x01).u8(0).u8(';');
    return b.bytes();
}

// A lossless WebP header (sides up to 16384) and nothing after it.
Bytes WebpClaiming(unsigned width, unsigned height)
{
    ByteBuilder b;
    b.text("RIFF").u32(4 + 8 + 5).text("WEBP").text("VP8L").u32(5).u8(0x2F);
    const std::uint32_t bits = (width - 1) | ((height - 1) << 14);
    b.u32(bits);
    return b.bytes();
}

struct Decoders {
    PluginDecoder png{"pngdec.dll"}, webp{"webpdec.dll"}, gif{"gifdec.dll"};
};

TEST(NewDecodersHostileFiles, HeadersTheyRefuse)
{
    Decoders d;
    TempDir dir;
    struct Case {
        const char* name;
        IMAGEDECODEPROC decode;
        Bytes bytes;
        std::int16_t expected;
    };
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
    const Bytes pngHeader = PngClaiming(1, 1);
    const Case cases[] = {
        {"png: text", d.png.get(), text, DEC_BAD_MARKER},
        {"png: empty", d.png.get(), {}, DEC_BAD_MARKER},
        {"png: signature only", d.png.get(), Bytes(pngHeader.begin(), pngHeader.begin() + 8), DEC_EARLY_END},
        {"png: too wide for a line", d.png.get(), PngClaiming(20000, 10), DEC_LINE_TOO_LONG},
        {"png: side beyond 32767", d.png.get(), PngClaiming(100, 40000), DEC_UNSUPPORTED},
        {"png: zero width", d.png.get(), PngClaiming(0, 10), DEC_EARLY_END},
        {"png: bomb", d.png.get(), PngClaiming(10000, 30000), DEC_NO_MEMORY},
        {"webp: text", d.webp.get(), text, DEC_BAD_MARKER},
        {"webp: empty", d.webp.get(), {}, DEC_BAD_MARKER},
        {"webp: too wide for a line", d.webp.get(), WebpClaiming(16000, 10), DEC_LINE_TOO_LONG},
        {"webp: bomb", d.webp.get(), WebpClaiming(10000, 10000), DEC_NO_MEMORY},
        {"gif: text", d.gif.get(), text, DEC_BAD_MARKER},
        {"gif: empty", d.gif.get(), {}, DEC_BAD_MARKER},
        {"gif: too wide for a line", d.gif.get(), GifClaiming(20000, 10), DEC_LINE_TOO_LONG},
        {"gif: bomb", d.gif.get(), GifClaiming(10000, 30000), DEC_NO_MEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.decode, nullptr);
        DECODESIZE size{};
        EXPECT_EQ(c.decode(0, dir.write("FILE.BIN", c.bytes).c_str(), DECODE_INFO, &size), c.expected);
    }
}

// Files cut at several points inside their pixel data, and with a damaged byte in their data: a
// result code, or every pixel once with the lines past the damage black.
TEST(NewDecodersHostileFiles, CutShortAndDamagedFiles)
{
    ASSERT_TRUE(HaveTool("convert") && HaveTool("cwebp"));
    Decoders d;
    TempDir dir;
    const std::string chart = WriteChartPpm(dir);
    const auto png = dir.path() / "c.png", gif = dir.path() / "c.gif", webp = dir.path() / "c.webp";
    ASSERT_TRUE(RunQuiet("convert '" + chart + "' -define png:compression-level=0 '" + png.string() + "'"));
    ASSERT_TRUE(RunQuiet("convert '" + chart + "' -colors 100 '" + gif.string() + "'"));
    ASSERT_TRUE(RunQuiet("cwebp -lossless '" + png.string() + "' -o '" + webp.string() + "'"));
    struct Source {
        const char* name;
        IMAGEDECODEPROC decode;
        Bytes bytes;
    };
    const Source sources[] = {
        {"png", d.png.get(), ReadHostFile(png)},
        {"gif", d.gif.get(), ReadHostFile(gif)},
        {"webp", d.webp.get(), ReadHostFile(webp)},
    };
    for (const Source& s : sources) {
        for (double cut : {0.1, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(s.name) + " cut at " + std::to_string(cut));
            Bytes bytes(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(s.bytes.size() * cut));
            Picture picture;
            RecordingHost host;
            const std::int16_t r = host.decode(s.decode, dir.write("CUT.BIN", bytes), picture);
            EXPECT_TRUE(r == DEC_OK || r == DEC_EARLY_END || r == DEC_BAD_MARKER) << r;
            if (r != DEC_OK) continue;
            EXPECT_TRUE(picture.everyPixelOnce());
            const BYTE* last = picture.pixel(picture.width - 1, picture.height - 1);
            EXPECT_EQ(last[0] | last[1] | last[2], 0) << "the last line the file lost is black";
        }
        for (std::size_t at : {s.bytes.size() / 3, s.bytes.size() / 2, s.bytes.size() - 20}) {
            SCOPED_TRACE(std::string(s.name) + " damaged at " + std::to_string(at));
            Bytes bytes = s.bytes;
            bytes[at] ^= 0x5A;
            Picture picture;
            RecordingHost host;
            const std::int16_t r = host.decode(s.decode, dir.write("BAD.BIN", bytes), picture);
            if (r == DEC_OK) {
                EXPECT_TRUE(picture.everyPixelOnce());
            }
        }
    }
}

} // namespace
