// The shared photographs (1800 x 1200, 4:2:0): against djpeg within the
// measured tolerance, and to the byte through the plain reference form.
// Slow under the sanitizers; the fuzzer covers these paths there.
#include "jpeg_oracle.h"

using namespace jpegtest;

TEST(JpegOracle, PhotosDecodeLikeDjpeg)
{
    auto files = Files("photos");
    if (files.empty()) GTEST_SKIP() << "shared photos missing";
    Difference worst;
    for (const auto& f : files) ExpectLikeDjpeg(f, kPhotos, worst);
    std::printf("worst: max %d mean %.3f\n", worst.maximum, worst.mean);
}

TEST(JpegArithmetic, PhotosDecodeIdenticallyWithTheReferenceForm)
{
    auto files = Files("photos");
    if (files.empty()) GTEST_SKIP() << "shared photos missing";
    std::vector<const jpegdec::Kernels*> kernels{&jpegdec::PortableKernels()};
    if (jpegdec::SimdKernels()) kernels.push_back(jpegdec::SimdKernels());
    if (jpegdec::Avx2Kernels()) kernels.push_back(jpegdec::Avx2Kernels());
    for (const auto& f : files) {
        Bytes bytes = ReadFileBytes(f.string());
        Decoded want = DecodeBytes(bytes, DECODE_PIXELS, &ReferenceKernels());
        ASSERT_EQ(want.result, 0) << f;
        for (const auto* k : kernels) {
            Decoded got = DecodeBytes(bytes, DECODE_PIXELS, k);
            ASSERT_EQ(got.result, 0) << f;
            EXPECT_TRUE(got.rgb == want.rgb) << f;
        }
    }
}
