// The decoder against djpeg -dct int -nosmooth (which also replicates chroma)
// on the shared JPEG suite and on pictures made with cjpeg, and the suite's
// other coding processes refused.
#include "jpeg_oracle.h"

using namespace jpegtest;

namespace {
// The marker of an extended sequential frame, looked for in cjpeg's output.
const Bytes kSof1{0xFF, 0xC1};

// Sequential Huffman files of 8-bit samples decode like djpeg; the suite's
// 12-bit and non-interleaved files are refused without a band.
void ExpectSequentialFolderLikeDjpeg(const std::string& folder, int atLeast)
{
    auto files = Files(folder);
    if (files.empty()) GTEST_SKIP() << "shared JPEG suite missing";
    Difference worst;
    int decoded = 0;
    for (const auto& f : files) {
        std::string name = f.filename().string();
        Bytes bytes = ReadFileBytes(f.string());
        // Files outside the decodable kind must be refused before the first band, and do not count
        // as decoded.
        if (!Decodable(bytes)) {
            Decoded d = DecodeBytes(bytes, DECODE_PIXELS);
            EXPECT_EQ(d.result, DEC_UNSUPPORTED) << name;
            EXPECT_TRUE(d.bands.empty()) << name;
            continue;
        }
        ExpectLikeDjpeg(f, kSuite, worst);
        ++decoded;
    }
    // The minimum keeps the test from passing when nearly all files were sorted out as not
    // decodable.
    EXPECT_GE(decoded, atLeast);
    std::printf("worst: max %d mean %.3f over %d files\n", worst.maximum, worst.mean, decoded);
}

} // namespace

TEST(JpegOracle, BaselineSuiteDecodesLikeDjpeg) { ExpectSequentialFolderLikeDjpeg("jpegsuite/baseline", 25); }

TEST(JpegOracle, ExtendedHuffmanSuiteDecodesLikeDjpeg)
{
    ExpectSequentialFolderLikeDjpeg("jpegsuite/extended_huffman", 25);
}

// Both an info call and a pixel decode must refuse these files, with either of two codes: the
// frame type is unsupported, or a marker is not known at all.
TEST(JpegOracle, OtherCodingProcessesAreRefused)
{
    const char* folders[] = {"extended_arithmetic", "lossless_arithmetic", "lossless_huffman", "ls",
        "progressive_arithmetic", "progressive_huffman"};
    int seen = 0;
    for (const char* folder : folders)
        for (const auto& f : Files(std::string("jpegsuite/") + folder)) {
            Bytes bytes = ReadFileBytes(f.string());
            for (std::int16_t mode : {DECODE_INFO, DECODE_PIXELS}) {
                Decoded d = DecodeBytes(bytes, mode);
                EXPECT_TRUE(d.result == DEC_UNSUPPORTED || d.result == DEC_BAD_MARKER)
                    << folder << "/" << f.filename() << " mode " << mode << " gave " << d.result;
                EXPECT_TRUE(d.bands.empty());
            }
            ++seen;
        }
    // Skips only if none of the folders gave a file; one that is absent among others goes
    // unnoticed.
    if (seen == 0) GTEST_SKIP() << "shared JPEG suite missing";
}

TEST(JpegOracle, EveryLayoutMadeByCjpegDecodesLikeDjpeg)
{
    // Sizes such as 97 x 61 are no multiple of 8 or 16, so the last blocks are partly outside the
    // picture. A width of 700 crosses the band limit of 640 pixels, here with a restart marker
    // after each MCU. Quality 1 scales the standard tables by 50, turning a quantiser of 16 into
    // 800.
    struct Case {
        int w, h;
        bool grey;
        const char* options;
        bool extended = false; // quantisers above 255 need an extended frame
    } cases[] = {
        {97, 61, true, "-quality 80"},
        {97, 61, false, "-sample 1x1 -quality 80"},
        {97, 61, false, "-sample 2x1 -quality 80"},
        {97, 61, false, "-sample 2x2 -quality 80"},
        {97, 61, false, "-sample 4x1 -quality 80"},
        {700, 33, false, "-sample 2x2 -quality 60 -restart 1B"},
        {300, 40, false, "-sample 2x1 -quality 90 -restart 2 -optimize"},
        {123, 45, true, "-quality 98 -optimize"},
        {97, 61, false, "-sample 2x2 -quality 1", true},
        {64, 40, true, "-quality 2", true},
    };
    Difference worst;
    for (const auto& c : cases) {
        Bytes file;
        if (!Cjpeg(TestPicture(c.w, c.h, 21), c.w, c.h, c.grey, c.options, file)) GTEST_SKIP() << "no cjpeg";
        if (c.extended) {
            // Entropy-coded data cannot produce a false match, because an 0xFF there is followed
            // by 0x00 or a restart marker.
            EXPECT_FALSE(std::search(file.begin(), file.end(), kSof1.begin(), kSof1.end()) == file.end())
                << c.options << ": expected an extended frame";
        }
        // The comparison takes a path, so each case overwrites the same file with its own picture.
        std::string path = TempDir() + "/made.jpg";
        ASSERT_TRUE(WriteFileBytes(path, file));
        SCOPED_TRACE(c.options);
        ExpectLikeDjpeg(path, kMade, worst);
    }
}
