// The PNG and WebP encoders as the viewer saves through them: by number
// from the encoder manager, after the suite's eleven formats. Their files
// read back, through independent tools, as the picture offered (grey by its
// luminance, the palette exactly when the picture has 256 colours or fewer
// and close otherwise, lossy WebP close); a full disk is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "encoder_test_support.h"
#include "platform/kernel/kernel.h"
#include "viewer/decoders/decode_contract.h"
#include "viewer/encoders/enc/enc_entries.h"
#include "viewer/encoders/webpenc/webpenc_entries.h"

using enctest::Picture;

namespace {

constexpr int kGrey = 11, kPalette = 12, kRgb = 13, kWebp = 14, kWebpLossless = 15;

class PluginEncoders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        ASSERT_TRUE(ts::kernel::MapDrive('T', dir_.string()));
        enc_ = LoadLibrary("enc.dll");
        ASSERT_GE(enc_, 32);
        func_ = ts::ProcAs<IMGENCFUNCPROC>(GetProcAddress(enc_, "ImgEncFunc"));
        ASSERT_NE(func_, nullptr);
        ASSERT_TRUE(enctest::HaveTool("convert") && enctest::HaveTool("dwebp"));
    }
    void TearDown() override
    {
        if (enc_ >= 32) FreeLibrary(enc_);
        ts::kernel::ClearDriveFreeBytes('T');
        ts::kernel::UnmapDrive('T');
    }
    std::int16_t Save(int format, const Picture& p, const std::string& name)
    {
        enctest::Offer(p);
        const std::string dos = "T:\\" + name;
        return func_(0, static_cast<std::int16_t>(format), dos.c_str(), enctest::HostGet,
            static_cast<std::int16_t>(p.width), static_cast<std::int16_t>(p.height));
    }
    // The file as an independent tool reads it.
    Picture ReadBack(const std::string& name)
    {
        const auto file = dir_ / name, out = dir_ / "back.ppm";
        const std::string command = name.ends_with(".WEBP")
            ? "dwebp -quiet '" + file.string() + "' -ppm -o '" + out.string() + "'"
            : "convert '" + file.string() + "' -depth 8 ppm:'" + out.string() + "'";
        Picture p;
        EXPECT_EQ(enctest::Run(command), 0) << command;
        EXPECT_TRUE(enctest::ReadPnm(out, p));
        return p;
    }

    const tstest::TempDir temp_{"tessera_enc"};
    const std::filesystem::path dir_{temp_.path()};
    HINSTANCE enc_ = 0;
    IMGENCFUNCPROC func_ = nullptr;
};

Picture GreyOf(const Picture& p)
{
    Picture g = p;
    for (std::size_t i = 0; i < p.bgr.size(); i += 3) {
        const BYTE v = static_cast<BYTE>((299u * p.bgr[i + 2] + 587u * p.bgr[i + 1] + 114u * p.bgr[i] + 500u) / 1000u);
        g.bgr[i] = g.bgr[i + 1] = g.bgr[i + 2] = v;
    }
    return g;
}

// A picture of few colours: four flat bands.
Picture Bands(int width, int height)
{
    Picture p = enctest::Solid(width, height, 0, 0, 0);
    const BYTE colours[4][3] = {{10, 200, 30}, {250, 250, 250}, {0, 0, 128}, {90, 45, 0}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) p.at(x, y)[c] = colours[(x * 4) / width][c];
    return p;
}

TEST_F(PluginEncoders, PngFilesReadBackAsThePictureOffered)
{
    const Picture photo = enctest::Gradient(123, 77), few = Bands(50, 20);
    struct Case {
        int format;
        const Picture& picture;
        const char* file;
        double minPsnr; // 99: identical
    };
    // A palette of a picture of many colours is as close as ImageMagick's
    // own 256 colours with the same error diffusion, within 1 dB.
    enctest::WritePpm(dir_ / "photo.ppm", photo);
    ASSERT_EQ(enctest::Run("convert '" + (dir_ / "photo.ppm").string() + "' -dither FloydSteinberg -colors 256 '" +
                  (dir_ / "peer.ppm").string() + "'"),
        0);
    Picture peer;
    ASSERT_TRUE(enctest::ReadPnm(dir_ / "peer.ppm", peer));
    const double peerPsnr = enctest::Psnr(peer, photo);
    const Picture grey = GreyOf(photo);
    const Case cases[] = {
        {kRgb, photo, "RGB.PNG", 99},
        {kGrey, photo, "GREY.PNG", 99},
        {kPalette, few, "FEW.PNG", 99},
        {kPalette, photo, "MANY.PNG", peerPsnr - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(Save(c.format, c.picture, c.file), DEC_OK);
        const Picture back = ReadBack(c.file);
        const Picture& expected = c.format == kGrey ? grey : c.picture;
        if (c.minPsnr == 99)
            EXPECT_EQ(enctest::MaxDifference(back, expected), 0);
        else
            EXPECT_GT(enctest::Psnr(back, expected), c.minPsnr);
    }
    // The palette file is a palette file, of no more colours than it needs.
    EXPECT_EQ(enctest::Run("identify -format '%[png:IHDR.color-type-orig] %k' '" + (dir_ / "FEW.PNG").string() +
                  "' | grep -qx '3 4'"),
        0);
}

TEST_F(PluginEncoders, WebpLosslessIsExactAndLossyIsClose)
{
    const Picture photo = enctest::Gradient(123, 77);
    ASSERT_EQ(Save(kWebpLossless, photo, "L.WEBP"), DEC_OK);
    EXPECT_EQ(enctest::MaxDifference(ReadBack("L.WEBP"), photo), 0);

    // The lossy format asks for its quality; hosts that know it call the
    // library's own entry.
    const HINSTANCE webp = LoadLibrary("webpenc.dll");
    ASSERT_GE(webp, 32);
    const auto encode = ts::ProcAs<_ENCODEWEBPPROC>(GetProcAddress(webp, "_ENCODEWEBP"));
    ASSERT_NE(encode, nullptr);
    enctest::Offer(photo);
    ASSERT_EQ(encode("T:\\Q90.WEBP", enctest::HostGet, 123, 77, 90), DEC_OK);
    enctest::Offer(photo);
    ASSERT_EQ(encode("T:\\Q10.WEBP", enctest::HostGet, 123, 77, 10), DEC_OK);
    EXPECT_GT(enctest::Psnr(ReadBack("Q90.WEBP"), photo), 35);
    EXPECT_LT(std::filesystem::file_size(dir_ / "Q10.WEBP"), std::filesystem::file_size(dir_ / "Q90.WEBP"));
    enctest::Offer(photo);
    EXPECT_EQ(encode("T:\\BAD.WEBP", enctest::HostGet, 123, 77, 101), DEC_UNSUPPORTED);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BAD.WEBP"));
    FreeLibrary(webp);
}

TEST_F(PluginEncoders, FullDiskAndHostResultsAreReported)
{
    const Picture p = enctest::Noise(40, 30);
    for (int format : {kGrey, kPalette, kRgb, kWebpLossless}) {
        SCOPED_TRACE(format);
        const std::string name = format == kWebpLossless ? "X.WEBP" : "X.PNG";
        ASSERT_EQ(Save(format, p, name), DEC_OK);
        const std::uint64_t size = std::filesystem::file_size(dir_ / name);
        for (std::uint64_t room : {size - 1, std::uint64_t{10}}) {
            std::filesystem::remove(dir_ / name);
            ts::kernel::SetDriveFreeBytes('T', room);
            EXPECT_EQ(Save(format, p, name), DEC_DISK_FULL) << room;
            ts::kernel::ClearDriveFreeBytes('T');
        }
        enctest::Offer(p);
        enctest::CurrentHost().failOnCall = 0;
        enctest::CurrentHost().failWith = 77;
        const std::string dos = "T:\\" + name;
        EXPECT_EQ(func_(0, static_cast<std::int16_t>(format), dos.c_str(), enctest::HostGet, 40, 30), 77);
        EXPECT_EQ(Save(format, p, "NODIR\\" + name), DEC_OPEN_FAILED);
        EXPECT_EQ(func_(0, static_cast<std::int16_t>(format), dos.c_str(), enctest::HostGet, 0, 30), DEC_UNSUPPORTED);
    }
}

} // namespace
