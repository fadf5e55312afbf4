// The JPEG encoder's output, byte for byte: digests of files written for
// pictures that mix noise, saturated edges, flat areas and ramps, in every
// mode, at odd sizes (partial pieces and MCUs) and at fine, coarse and
// clamped quantiser scales. The digests were taken from the encoder before
// its hot loops were reworked for speed; any change of a byte fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "encoder_test_support.h"
#include "mixed_picture.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"

namespace {

// Builds a reproducible picture for each row of a table, encodes it to memory and compares the
// file's length and digest with the stored ones. The picture depends on width, height and seed
// alone, and the seed is worked out from the size, so the twelve rows of one size encode the same
// samples and differ just in mode and scale. A changed seed formula or drawing rule would
// therefore invalidate the stored values even with the encoder untouched.
enctest::Picture Mixed(int width, int height, unsigned seed)
{
    enctest::Picture p;
    p.width = width;
    p.height = height;
    // Three bytes a pixel with no row padding, so 17 x 3 takes 153. The cast comes first so that
    // the whole product is computed as size_t.
    p.bgr.resize(static_cast<std::size_t>(width) * height * 3);
    // The pattern shifts with the channel: at (0, 0) channel 0 is noise, 1 is an edge value and 2
    // is flat at 85. At (13, 0) channel 2 is a ramp value, 39 + 80 = 119, so even the 17 x 3
    // picture holds all four kinds.
    mixedpicture::Draw(width, height, seed, [&](int x, int y, int c, BYTE v) { p.at(x, y)[c] = v; });
    return p;
}

// The rows below are filled by position, so the field order must stay as it is.
struct Case {
    int width, height, mode, scale;
    std::size_t bytes;
    std::uint64_t digest;
};
constexpr Case kCases[] = {
    {17, 3, 0, 3, 472, 0xf86655cbb39bf018ull},
    {17, 3, 0, 28, 419, 0x88da06ca96c22c0cull},
    {17, 3, 0, 400, 405, 0x4a5e78c9f5e423a3ull},
    {17, 3, 1, 3, 806, 0x4cb7de423275c4deull},
    {17, 3, 1, 28, 661, 0xc2e970c0bcf51c5eull},
    {17, 3, 1, 400, 636, 0xc64c0508fc306bf5ull},
    {17, 3, 2, 3, 753, 0xcf9debcaea29da34ull},
    {17, 3, 2, 28, 650, 0x2710ee3f3a09c071ull},
    {17, 3, 2, 400, 631, 0x86127047cfabb20dull},
    {17, 3, 3, 3, 776, 0x0d26ada95905a3b4ull},
    {17, 3, 3, 28, 667, 0x8a5cef28105efa39ull},
    {17, 3, 3, 400, 643, 0xf582116de5ecbf86ull},
    {33, 17, 0, 3, 725, 0x5b4dde20be766a94ull},
    {33, 17, 0, 28, 494, 0x1fea459ead8aa399ull},
    {33, 17, 0, 400, 435, 0xb1e077fd0d7f5a63ull},
    {33, 17, 1, 3, 1547, 0xa0bfacb3740f83d5ull},
    {33, 17, 1, 28, 839, 0xd2acdfe846326427ull},
    {33, 17, 1, 400, 723, 0x5c4bfd9b3b1d247eull},
    {33, 17, 2, 3, 1312, 0x902aaa45050da9adull},
    {33, 17, 2, 28, 807, 0xba46882d7a630f41ull},
    {33, 17, 2, 400, 710, 0xab23830d75032c86ull},
    {33, 17, 3, 3, 1231, 0x1a216a2bd0c26450ull},
    {33, 17, 3, 28, 796, 0x19dd399d64a4c2f2ull},
    {33, 17, 3, 400, 699, 0x7ecb0742c35647eaull},
    {255, 129, 0, 3, 18521, 0x7c6bb989f8761b72ull},
    {255, 129, 0, 28, 5617, 0x1a77e200cb6a025aull},
    {255, 129, 0, 400, 2194, 0x9c388c2a8cc4c5faull},
    {255, 129, 1, 3, 50229, 0x10bdad177a6887c8ull},
    {255, 129, 1, 28, 11491, 0x2ab6591e0f75b6e2ull},
    {255, 129, 1, 400, 5239, 0xb6e8b22e09163786ull},
    {255, 129, 2, 3, 35375, 0x05f7c6506905d5e8ull},
    {255, 129, 2, 28, 8923, 0x7d6e68747c414e77ull},
    {255, 129, 2, 400, 4150, 0xd58206a0bc36fd14ull},
    {255, 129, 3, 3, 28107, 0xf56173fd3d935049ull},
    {255, 129, 3, 28, 7731, 0x9d0e802a2a5f34c7ull},
    {255, 129, 3, 400, 3486, 0xb2bab802dcb89bb5ull},
};

} // namespace

TEST(JpegIdentity, FilesMatchTheReferenceDigests)
{
#ifdef TS_IDENTITY_NEEDS_AVX2
    // Has to run before the first Encode, since a processor lacking these instructions would fault
    // there instead of skipping.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "this build of the encoder needs AVX2";
#endif
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode << " scale " << c.scale);
        // 17 x 3 gives seed 530, 33 x 17 gives 1040.
        const enctest::Picture p = Mixed(c.width, c.height, static_cast<unsigned>(c.width * 31 + c.height));
        // Encode receives a callback and a size but no picture, so the host must be given it
        // first.
        enctest::Offer(p);
        std::vector<BYTE> out;
        // A failed encode ends the whole test, while a wrong size or digest lets the remaining
        // rows run.
        ASSERT_EQ(ts::jpegenc::Encode(ts::enc::MemorySink(out), enctest::HostGet, p.width, p.height, c.mode, c.scale, {}),
                  0);
        EXPECT_EQ(out.size(), c.bytes);
        EXPECT_EQ(mixedpicture::Digest(out), c.digest);
    }
}
