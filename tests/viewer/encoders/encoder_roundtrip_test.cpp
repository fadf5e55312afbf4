// What the encoders write, read back by the suite's own decoders (dibdec,
// jpegdec, loaded as the viewer loads them) and by the outside tools.
#include <gtest/gtest.h>

#include <filesystem>

#include "encoder_test_support.h"
#include "platform/kernel/kernel.h"
#include "viewer/decoders/decode_contract.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/dibenc/dib_encoder.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"

using enctest::Picture;

namespace {

// Decode and CollectBlock share this picture because the decoder's pixel callback has no context
// argument. Decode must give it its size before it asks for pixels, since at() does not check its
// index.
Picture g_decoded;

std::int16_t CollectBlock(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                          BYTE* bits)
{
    for (int line = 0; line < h; ++line)
        for (int col = 0; col < w; ++col)
            std::copy_n(bits + line * lineBytes + col * 3, 3, g_decoded.at(x + col, y + line));
    return 0;
}

class Roundtrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        ASSERT_TRUE(ts::kernel::MapDrive('T', dir_.string()));
    }
    // Runs before the fixture's members are destroyed, so the drive is unmapped while its
    // directory still exists.
    void TearDown() override { ts::kernel::UnmapDrive('T'); }

    // Decodes T:\<name> with the named decoder library.
    bool Decode(const char* library, const std::string& name, Picture& out)
    {
        const HINSTANCE h = LoadLibrary(library);
        // A LoadLibrary result below 32 is an error code and not a handle, so there is nothing to
        // free on this path.
        if (h < 32)
            return false;
        auto decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(h, "ImageDecode"));
        const std::string dos = "T:\\" + name;
        DECODESIZE size{};
        // The first call only asks for the dimensions, which set the size of g_decoded for the
        // pixel call below. A missing ImageDecode entry makes ok false without a call and still
        // reaches FreeLibrary.
        bool ok = decode && decode(0, dos.c_str(), DECODE_INFO, &size) == 0;
        if (ok) {
            g_decoded = Picture{size.width, size.height,
                                std::vector<BYTE>(static_cast<std::size_t>(size.width) * size.height * 3)};
            // The info call takes a DECODESIZE in this argument, the pixel call takes the
            // callback. Even when it fails, out receives whatever blocks arrived, so callers must
            // test the result first.
            ok = decode(0, dos.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(&CollectBlock)) == 0;
            out = g_decoded;
        }
        FreeLibrary(h);
        return ok;
    }

    // Must stay declared before dir_, which is initialised from its path.
    const tstest::TempDir temp_{"tessera_enc"};
    const std::filesystem::path dir_{temp_.path()};
};

bool ReadWith(const std::string& command, const std::filesystem::path& out, Picture& picture)
{
    return enctest::Run(command) == 0 && enctest::ReadPnm(out, picture);
}

// Samples at the precision a 5-5-5 or 5-6-5 word keeps.
Picture TopBits(Picture p, int depth)
{
    // Index 1 of each B, G, R triple is green, the one sample with 6 bits at depth 16. There 255
    // becomes 63, while red and blue, and all three samples at depth 15, become 31.
    for (std::size_t i = 0; i < p.bgr.size(); ++i)
        p.bgr[i] = static_cast<BYTE>(p.bgr[i] >> (depth == 16 && i % 3 == 1 ? 2 : 3));
    return p;
}

// The share of samples more than 8 levels apart, and the mean difference.
void Compare(const Picture& a, const Picture& b, double& mean, double& over8, int& worst)
{
    // Both pictures must hold the same number of samples, and at least one: b is indexed by a's
    // range and the sums are divided by a's size. The caller asserts equal dimensions first.
    double sum = 0;
    std::size_t over = 0;
    worst = 0;
    for (std::size_t i = 0; i < a.bgr.size(); ++i) {
        const int d = std::abs(static_cast<int>(a.bgr[i]) - b.bgr[i]);
        sum += d;
        // A difference of exactly 8 is not counted. The result is a fraction, so 12 samples out of
        // 1200 give 0.01.
        over += d > 8;
        worst = std::max(worst, d);
    }
    mean = sum / static_cast<double>(a.bgr.size());
    over8 = static_cast<double>(over) / static_cast<double>(a.bgr.size());
}

} // namespace

TEST_F(Roundtrip, EveryDibDepthReadsBackAlikeInDibdecAndImageMagick)
{
    if (!enctest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick missing";
    const Picture p = enctest::Gradient(45, 21);
    for (int depth : {1, 4, 8, 15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        ts::dibenc::DibLayout layout;
        // The target given here must match the one given to EncodeDib, which works from this
        // layout.
        ASSERT_TRUE(ts::dibenc::MakeLayout(depth, p.width, p.height, ts::dibenc::DibTarget::File, layout));
        enctest::Offer(p);
        std::vector<BYTE> file;
        ASSERT_EQ(ts::dibenc::EncodeDib(ts::enc::MemorySink(file), enctest::HostGet, layout,
                                        ts::dibenc::DibTarget::File),
                  0);
        enctest::WriteFile(dir_ / "X.BMP", file);
        Picture ours;
        ASSERT_TRUE(Decode("dibdec.dll", "X.BMP", ours));
        ASSERT_EQ(ours.width, p.width);
        ASSERT_EQ(ours.height, p.height);
        if (depth == 16) {
            // ImageMagick does not know the "R565" mark: give it the same
            // rows behind standard bit-field masks.
            std::vector<BYTE> masked(file.begin(), file.begin() + 54);
            // Little-endian words 0xF800, 0x07E0 and 0x001F, for red, green and blue.
            const BYTE masks[12] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
            masked.insert(masked.end(), masks, masks + 12);
            masked.insert(masked.end(), file.begin() + 54, file.end());
            const std::size_t size = masked.size();
            // The file size at offset 2 must count the 12 added bytes. Here 21 rows of 92 bytes
            // plus 66 make 1998, stored as CE 07 00 00.
            for (int i = 0; i < 4; ++i)
                masked[2 + i] = static_cast<BYTE>(size >> (8 * i));
            // The pixel offset moves from 54 to 66. It fits in the low byte, so the other three
            // stay as the encoder wrote them.
            masked[10] = 66;
            masked[30] = 3;  // BI_BITFIELDS over the "R565" bytes
            masked[31] = masked[32] = masked[33] = 0;
            // Overwrites the file only after dibdec has read the encoder's own bytes above.
            enctest::WriteFile(dir_ / "X.BMP", masked);
        }
        Picture magick;
        ASSERT_TRUE(ReadWith("convert '" + (dir_ / "X.BMP").string() + "' -depth 8 'ppm:" +
                                 (dir_ / "m.ppm").string() + "'",
                             dir_ / "m.ppm", magick));
        // A stored 31 may come back as 248 or as 255, and both give 31 again after the shift by 3.
        if (depth == 15 || depth == 16) {
            // Both widen the stored 5 and 6 bits their own way; the bits agree.
            EXPECT_EQ(TopBits(ours, depth).bgr, TopBits(magick, depth).bgr);
            // This also pins the encoder to cutting samples and not rounding them: 135 must be
            // stored as 16, where rounding to the nearest would give 17.
            EXPECT_EQ(TopBits(ours, depth).bgr, TopBits(p, depth).bgr);
        } else {
            // At depths 1, 4 and 8 the colours have been reduced, so the two readers are compared
            // with each other and not with the source.
            EXPECT_EQ(ours.bgr, magick.bgr);
        }
        // These depths store all 8 bits of each sample, so nothing may be lost.
        if (depth >= 24) {
            EXPECT_EQ(ours.bgr, p.bgr);
        }
    }
}

TEST_F(Roundtrip, PureRedIn565ReadsBackAsF8)
{
    const Picture red = enctest::Solid(3, 2, 255, 0, 0);
    ts::dibenc::DibLayout layout;
    ASSERT_TRUE(ts::dibenc::MakeLayout(16, 3, 2, ts::dibenc::DibTarget::File, layout));
    enctest::Offer(red);
    std::vector<BYTE> file;
    ASSERT_EQ(ts::dibenc::EncodeDib(ts::enc::MemorySink(file), enctest::HostGet, layout, ts::dibenc::DibTarget::File), 0);
    // Red 255 is cut to 31 and shifted up by 11, giving 0xF800 with the low byte first. The rows
    // begin at 54 because the encoder's file has no masks after the headers. With one colour
    // everywhere, row order does not matter.
    EXPECT_EQ(file[54], 0x00);
    EXPECT_EQ(file[55], 0xF8);
    enctest::WriteFile(dir_ / "R.BMP", file);
    Picture back;
    ASSERT_TRUE(Decode("dibdec.dll", "R.BMP", back));
    // dibdec widens 31 to 31 * 8 = 248 and leaves the low bits clear, so full red does not return
    // to 255.
    EXPECT_EQ(back.bgr, enctest::Solid(3, 2, 0xF8, 0, 0).bgr);
}

namespace {
// The JPEG decoder's own tolerances against djpeg: on photographs, and on
// made pictures with hard edges (where the two upsample chroma apart).
struct Tolerance {
    // Limit for the single worst sample, in levels of 0 to 255.
    int maxLevels;
    double maxMean;
    // A fraction of all samples. On the 61x37 pictures, with 6771 samples, 0.12 lets at most 812
    // differ by more than 8.
    double maxShareOver8;
};
constexpr Tolerance kPhotos{40, 1.6, 0.001};
constexpr Tolerance kMade{48, 4.5, 0.12};
} // namespace

TEST_F(Roundtrip, JpegDecodesAlikeInJpegdecAndDjpeg)
{
    if (!enctest::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    struct Case {
        Picture picture;
        int mode, scale;
        Tolerance tolerance;
    };
    // Each case owns a copy of its picture. Offer keeps only a pointer, so the picture must stay
    // alive while the encoder runs.
    std::vector<Case> cases;
    for (int mode = 0; mode <= 3; ++mode)
        cases.push_back({enctest::Gradient(61, 37), mode, 7, kMade});
    // Comes back with width 0 when it cannot be loaded. The loop below then adds nothing and the
    // made pictures are still tested.
    const Picture photo = enctest::SharedPhoto("Portrait_1.jpg");
    for (const ts::jpegenc::QualityLevel level : ts::jpegenc::kLevels)
        if (photo.width > 0)
            cases.push_back({photo, level.mode, level.scale, kPhotos});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " mode " << c.mode
                                        << " scale " << c.scale);
        enctest::Offer(c.picture);
        std::vector<BYTE> file;
        ASSERT_EQ(ts::jpegenc::Encode(ts::enc::MemorySink(file), enctest::HostGet, c.picture.width,
                                      c.picture.height, c.mode, c.scale, {}),
                  0);
        enctest::WriteFile(dir_ / "X.JPG", file);
        Picture ours, theirs;
        ASSERT_TRUE(Decode("jpegdec.dll", "X.JPG", ours));
        ASSERT_TRUE(ReadWith("djpeg -pnm -outfile '" + (dir_ / "d.pnm").string() + "' '" +
                                 (dir_ / "X.JPG").string() + "'",
                             dir_ / "d.pnm", theirs));
        // Compare relies on these two checks, as it walks both sample arrays with one index.
        ASSERT_EQ(ours.width, theirs.width);
        ASSERT_EQ(ours.height, theirs.height);
        double mean = 0, over8 = 0;
        int worst = 0;
        Compare(ours, theirs, mean, over8, worst);
        EXPECT_LE(worst, c.tolerance.maxLevels);
        EXPECT_LE(mean, c.tolerance.maxMean);
        EXPECT_LE(over8, c.tolerance.maxShareOver8);
    }
}
