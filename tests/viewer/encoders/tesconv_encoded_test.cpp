// tesconv writing the encoder libraries' formats: chosen by extension, the
// JPEG level and the DIB depth by a tag before it.
#include <gtest/gtest.h>

#include <filesystem>

#include "encoder_test_support.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/dibenc/dib_encoder.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"

using enctest::Picture;

namespace {

// Gives the tests a 37 by 23 gradient twice: as picture_ in memory, the reference for what should
// come out, and as a 24 bit in.bmp on disk, the input for tesconv. The DIB encoder makes the
// input, so a broken DIB encoder fails these tests in SetUp.
class TesconvEncoded : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The odd width makes row padding matter: 37 pixels of 3 bytes are 111 bytes, stored as
        // 112.
        picture_ = enctest::Gradient(37, 23);
        ts::dibenc::DibLayout layout;
        ASSERT_TRUE(ts::dibenc::MakeLayout(24, 37, 23, ts::dibenc::DibTarget::File, layout));
        // HostGet is passed without a picture, so Offer has to name the picture before an encode;
        // the tests repeat this for their own encodes.
        enctest::Offer(picture_);
        std::vector<BYTE> bmp;
        ASSERT_EQ(ts::dibenc::EncodeDib(ts::enc::MemorySink(bmp), enctest::HostGet, layout,
                                        ts::dibenc::DibTarget::File),
                  0);
        enctest::WriteFile(dir_ / "in.bmp", bmp);
    }

    // Runs tesconv as a separate process on in.bmp and returns the bytes it wrote. The name does
    // the choosing, through its extension and the tag before it. A non-zero exit is recorded but
    // does not end the test, so the caller still compares the file.
    std::vector<BYTE> Convert(const std::string& name)
    {
        const int status = enctest::Run(std::string(TS_HOST_TOOL_DIR) + "/tesconv '" + (dir_ / "in.bmp").string() +
            "' '" + (dir_ / name).string() + "'");
        EXPECT_EQ(status, 0) << name;
        return enctest::ReadFile(dir_ / name);
    }

    // Has to stand before dir_, which is initialised from its path; members are built in
    // declaration order.
    const tstest::TempDir temp_{"tessera_enc"};
    const std::filesystem::path dir_{temp_.path()};
    Picture picture_;
};

} // namespace

TEST_F(TesconvEncoded, JpegAtTheTaggedLevel)
{
    for (int level : {0, 3, 9}) {
        SCOPED_TRACE(level);
        // Level 3 goes without a tag, which pins it as the level of a plain .jpg; 0 and 9 become
        // out.q0.jpg and out.q9.jpg.
        const std::string name = level == 3 ? "out.jpg" : "out.q" + std::to_string(level) + ".jpg";
        const std::vector<BYTE> file = Convert(name);
        // The same bytes the encoder writes at that level.
        enctest::Offer(picture_);
        std::vector<BYTE> want;
        const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
        ASSERT_EQ(ts::jpegenc::Encode(ts::enc::MemorySink(want), enctest::HostGet, 37, 23, q.mode, q.scale, {}), 0);
        EXPECT_EQ(file, want);
    }
}

TEST_F(TesconvEncoded, DibDepthsAndRawLayouts)
{
    struct Case {
        const char* name;
        std::size_t size;
        int bitCount;  // 0: raw
    };
    const std::size_t w = 37, h = 23;
    // 54 bytes are the 14 byte file header and the 40 byte info header, followed by 4 bytes for
    // each palette entry. Rows are padded to 4 bytes: at 1 bit 37 pixels need 5 bytes and take 8,
    // at 4 bits 19 become 20, at 16 bits 74 become 76. The 15 bit tag still stores 16 bits a
    // pixel.
    const Case cases[] = {
        {"a.1bit.bmp", 54 + 8 + 8 * h, 1},      {"a.4bit.bmp", 54 + 64 + 20 * h, 4},
        {"a.8bit.bmp", 54 + 1024 + 40 * h, 8},  {"a.15bit.bmp", 54 + 76 * h, 16},
        {"a.16bit.BMP", 54 + 76 * h, 16},       {"a.24bit.bmp", 54 + 112 * h, 24},
        {"a.32bit.bmp", 54 + 148 * h, 32},      {"a.bmp", 54 + 112 * h, 24},
        {"a.rgb", 3 * w * h, 0},                {"a.pic", 3 * w * h, 0},
        {"a.p", 3 * w * h, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> file = Convert(c.name);
        // Ends the test on a wrong size, so that the index 28 below stays within the file.
        ASSERT_EQ(file.size(), c.size);
        if (c.bitCount != 0) {
            // The bit count lies 14 bytes into the info header, hence at 14 + 14 = 28; its low
            // byte is enough for values up to 32.
            EXPECT_EQ(file[28], c.bitCount);
        }
    }
    // The raw dot layout is the picture's R, G, B.
    const std::vector<BYTE> dot = enctest::ReadFile(dir_ / "a.rgb");
    // picture_ holds blue first, so the first raw byte, red, is compared with index 2.
    EXPECT_EQ(dot[0], picture_.bgr[2]);
    EXPECT_EQ(dot[1], picture_.bgr[1]);
    EXPECT_EQ(dot[2], picture_.bgr[0]);
}

// A picture larger than the band between decoder and encoder: the JPEG is the
// one the encoder writes from the whole picture in memory, whether the rows
// come from the DIB decoder (strips of a few rows) or tesconv's own PPM
// reader.
TEST(TesconvEncodedLarge, JpegThroughTheBandIsTheEncodersOwn)
{
    const tstest::TempDir temp("tessera_enc");
    const std::filesystem::path dir = temp.path();
    const Picture picture = enctest::Noise(1501, 1303);
    enctest::Offer(picture);
    std::vector<BYTE> bmp;
    ts::dibenc::DibLayout layout;
    ASSERT_TRUE(ts::dibenc::MakeLayout(24, picture.width, picture.height, ts::dibenc::DibTarget::File, layout));
    ASSERT_EQ(
        ts::dibenc::EncodeDib(ts::enc::MemorySink(bmp), enctest::HostGet, layout, ts::dibenc::DibTarget::File), 0);
    enctest::WriteFile(dir / "in.bmp", bmp);
    const std::string header = "P6\n1501 1303\n255\n";
    std::vector<BYTE> ppm(header.begin(), header.end());
    // Turns B, G, R into the R, G, B that a PPM wants. PPM rows carry no padding, so the triples
    // follow the header directly.
    for (std::size_t i = 0; i < picture.bgr.size(); i += 3)
        ppm.insert(ppm.end(), {picture.bgr[i + 2], picture.bgr[i + 1], picture.bgr[i]});
    enctest::WriteFile(dir / "in.ppm", ppm);

    for (const int level : {3, 9}) {
        SCOPED_TRACE(level);
        enctest::Offer(picture);
        // Encoded once for a level and compared with the output from both inputs, so the BMP and
        // PPM paths must also agree with each other.
        std::vector<BYTE> want;
        const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
        ASSERT_EQ(ts::jpegenc::Encode(
                      ts::enc::MemorySink(want), enctest::HostGet, picture.width, picture.height, q.mode, q.scale, {}),
            0);
        // Here level 3 is tagged as well, giving out.q3.jpg, unlike the small picture's plain
        // out.jpg.
        const std::string name = "out.q" + std::to_string(level) + ".jpg";
        for (const char* input : {"in.bmp", "in.ppm"}) {
            SCOPED_TRACE(input);
            ASSERT_EQ(enctest::Run(std::string(TS_HOST_TOOL_DIR) + "/tesconv '" + (dir / input).string() + "' '" +
                          (dir / name).string() + "'"),
                0);
            EXPECT_EQ(enctest::ReadFile(dir / name), want);
        }
    }
}
