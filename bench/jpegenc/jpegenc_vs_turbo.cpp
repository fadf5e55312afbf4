// The JPEG encoder against libjpeg-turbo in one process, both in memory, on a
// 12-megapixel picture made from a shared photograph: the same quantisation
// tables and sampling, baseline, standard Huffman tables, the accurate
// integer transform. libjpeg-turbo reads the B, G, R rows in place; ours
// pulls them through the encoder contract's callback, as the viewer's saves
// do. The two run in turn, several times; each side's best wall time counts,
// and ours's process CPU time is printed beside it (the same while the
// encoder runs on one thread). Prints the ratio libjpeg-turbo / ours of the
// wall times (1 or more: ours is at least as fast) for a few quality levels.
//
// jpegenc_vs_turbo_avx2 times the core built for AVX2 processors only.
//
//   jpegenc_vs_turbo [photo.jpg] [runs]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "turbo_encode.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// The luma factors of a mode (chroma is 1 x 1); grey has one component.
void Sampling(int mode, int& h, int& v)
{
    h = mode == ts::jpegenc::kModeColour21 || mode == ts::jpegenc::kModeColour22 ? 2 : 1;
    v = mode == ts::jpegenc::kModeColour22 ? 2 : 1;
}

// libjpeg-turbo with the encoder's tables and sampling at `level`.
bool EncodeTurbo(const jpegbench::Picture& p, int level, std::vector<std::uint8_t>& out)
{
    using namespace ts::jpegenc;
    const QualityLevel q = kLevels[level];
    unsigned natural[2][64];
    const QuantBase* bases[2] = {&kLuminanceBase, &kChrominanceBase};
    for (int t = 0; t < 2; ++t) {
        const QuantBase scaled = ScaleTable(*bases[t], q.scale);
        for (int k = 0; k < 64; ++k) natural[t][kZigZag[size_t(k)]] = scaled[size_t(k)];
    }
    int h = 1, v = 1;
    Sampling(q.mode, h, v);
    return jpegbench::EncodeWithTurbo(p.bgr.data(), p.width, p.height, natural[0], natural[1], h, v, out);
}

bool EncodeOurs(const jpegbench::Picture& p, int level, std::vector<BYTE>& out)
{
    const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
    out.clear();
    jpegbench::Offer(&p);
    return ts::jpegenc::Encode(ts::enc::MemorySink(out), jpegbench::Get, p.width, p.height, q.mode, q.scale, {}) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string photo = argc > 1 ? argv[1] : std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
#if defined(TS_BENCH_NEEDS_AVX2)
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi2") || !__builtin_cpu_supports("fma")) {
        std::fprintf(stderr, "this processor cannot run the AVX2 build\n");
        return 1;
    }
    std::printf("the encoder's AVX2 build\n");
#endif
    jpegbench::Picture picture;
    if (!jpegbench::PhotoPicture(photo, kWidth, kHeight, picture)) {
        std::fprintf(
            stderr, "cannot make the test picture from %s (djpeg and the shared photos needed)\n", photo.c_str());
        return 1;
    }
    std::printf("%d x %d pixels, in memory, best wall time of %d runs each, in turn\n", kWidth, kHeight, runs);
    std::printf("%-6s %10s %12s %10s %10s %12s %8s\n", "level", "ours ms", "ours CPU ms", "turbo ms", "ours KB",
        "turbo KB", "ratio");
    double worst = 1e9;
    for (const int level : {0, 3, 5, 9}) {
        double ours = 1e9, oursCpu = 1e9, turbo = 1e9;
        std::vector<BYTE> a;
        std::vector<std::uint8_t> b;
        for (int run = 0; run < runs; ++run) {
            double t0 = jpegbench::Seconds(), c0 = jpegbench::CpuSeconds();
            if (!EncodeOurs(picture, level, a)) return 1;
            ours = std::min(ours, jpegbench::Seconds() - t0);
            oursCpu = std::min(oursCpu, jpegbench::CpuSeconds() - c0);
            t0 = jpegbench::Seconds();
            if (!EncodeTurbo(picture, level, b)) return 1;
            turbo = std::min(turbo, jpegbench::Seconds() - t0);
        }
        worst = std::min(worst, turbo / ours);
        std::printf("%-6d %10.1f %12.1f %10.1f %10zu %12zu %8.2f\n", level, ours * 1e3, oursCpu * 1e3, turbo * 1e3,
            a.size() / 1024, b.size() / 1024, turbo / ours);
    }
    std::printf("speed ratio (libjpeg-turbo time / ours), worst level: %.2f\n", worst);
    return 0;
}
