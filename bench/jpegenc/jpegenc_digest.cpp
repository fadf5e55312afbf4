// Prints a 64-bit FNV-1a digest of the encoder's output for the bench
// pictures (the shared photos tiled to 4000 x 3000, at every level) and for
// synthetic pictures of odd sizes in every mode: run it before and after a
// change to the encoder and compare the two listings (they must be equal).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "tests/viewer/encoders/mixed_picture.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"

namespace {

// Noise, saturated edges, flat areas and ramps in one picture.
jpegbench::Picture Synthetic(int width, int height, unsigned seed)
{
    jpegbench::Picture p;
    p.width = width;
    p.height = height;
    p.bgr.resize(static_cast<std::size_t>(width) * height * 3);
    mixedpicture::Draw(width, height, seed, [&](int x, int y, int c, BYTE v) {
        p.bgr[(static_cast<std::size_t>(y) * width + x) * 3 + c] = v;
    });
    return p;
}

void Report(const std::string& name, const jpegbench::Picture& p, int mode, int scale)
{
    jpegbench::Offer(&p);
    std::vector<BYTE> out;
    const std::int16_t r =
        ts::jpegenc::Encode(ts::enc::MemorySink(out), jpegbench::Get, p.width, p.height, mode, scale, {});
    std::printf("%s %dx%d mode %d scale %d: result %d, %zu bytes, %016llx\n", name.c_str(), p.width, p.height, mode,
                scale, r, out.size(), static_cast<unsigned long long>(mixedpicture::Digest(out)));
}

} // namespace

int main()
{
    const int sizes[][2] = {{1, 1}, {7, 9}, {17, 3}, {33, 17}, {64, 64}, {255, 129}, {1001, 47}};
    for (const auto& s : sizes)
        for (int mode = 0; mode < 4; ++mode)
            for (int scale : {1, 3, 10, 28, 400})
                Report("synthetic", Synthetic(s[0], s[1], static_cast<unsigned>(s[0] * 31 + s[1])), mode, scale);
    for (const char* photo : {"Landscape_1.jpg", "Portrait_6.jpg"}) {
        jpegbench::Picture p;
        if (!jpegbench::PhotoPicture(std::string(TS_SHARED_DATA) + "/photos/" + photo, 4000, 3000, p)) {
            std::printf("%s: not available\n", photo);
            continue;
        }
        for (int level = 0; level < ts::jpegenc::kLevelCount; ++level)
            Report(photo, p, ts::jpegenc::kLevels[level].mode, ts::jpegenc::kLevels[level].scale);
        Report(photo, p, ts::jpegenc::kModeGrey, 7);
    }
    return 0;
}
