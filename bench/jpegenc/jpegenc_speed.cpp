// Encodes a 12-megapixel picture with our JPEG encoder and with cjpeg at the
// same settings (the same quantisation tables and sampling, baseline,
// standard Huffman tables, integer DCT), both file to file (the input streamed
// in, the JPEG written out), and prints the
// throughput ratio. Each side runs several times; the best CPU time counts
// (the peer's as a child process, start-up included).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kRuns = 9;
const char* kSampling[] = {"1x1", "1x1", "2x1", "2x2"};

// cjpeg -qtables takes the tables in natural order.
void WriteQTables(const std::string& path, int scale)
{
    using namespace ts::jpegenc;
    std::ofstream out(path);
    for (const QuantBase* base : {&kLuminanceBase, &kChrominanceBase}) {
        const QuantBase q = ScaleTable(*base, scale);
        int natural[64];
        for (int k = 0; k < 64; ++k)
            natural[kZigZag[k]] = q[k];
        for (int i = 0; i < 64; ++i)
            out << natural[i] << ((i % 8 == 7) ? "\n" : " ");
        out << "\n";
    }
}

double TimeOurs(const std::string& bgr, const std::string& out, int mode, int scale, std::size_t& bytes)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const double start = jpegbench::CpuSeconds();
        jpegbench::StreamingHost p;
        if (!p.Open(bgr, kWidth, kHeight))
            return -1;
        std::FILE* f = std::fopen(out.c_str(), "wb");
        if (f == nullptr)
            return -1;
        bytes = 0;
        struct Output {
            std::FILE* file;
            std::size_t* bytes;
        } output{f, &bytes};
        const ts::enc::ByteSink sink{[](void* context, const BYTE* data, std::size_t count) -> std::int16_t {
                                         auto& o = *static_cast<Output*>(context);
                                         *o.bytes += count;
                                         return std::fwrite(data, 1, count, o.file) == count ? 0 : 107;
                                     },
                                     &output};
        const std::int16_t r = ts::jpegenc::Encode(sink, jpegbench::StreamingHost::Get, p.width(), p.height(), mode, scale, {});
        std::fclose(f);
        if (r != 0)
            return -1;
        best = std::min(best, jpegbench::CpuSeconds() - start);
    }
    return best;
}

double TimePeer(const std::string& command)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const double start = jpegbench::ChildCpuSeconds();
        if (jpegbench::Run(command) != 0)
            return -1;
        best = std::min(best, jpegbench::ChildCpuSeconds() - start);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string photo = argc > 1 ? argv[1] : std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
    jpegbench::Picture picture;
    if (!jpegbench::PhotoPicture(photo, kWidth, kHeight, picture)) {
        std::fprintf(stderr, "cannot make the test picture from %s (djpeg and the shared photos needed)\n",
                     photo.c_str());
        return 1;
    }
    const std::string dir = "/tmp/tessera_jpegbench";
    jpegbench::Run("mkdir -p " + dir);
    const std::string ppm = dir + "/source.ppm";
    jpegbench::WritePpm(ppm, picture);
    // Each side reads its own input format: cjpeg a PPM, ours the B, G, R
    // samples the encoder contract hands over.
    const std::string bgr = dir + "/source.bgr";
    jpegbench::WriteBgr(bgr, picture);

    std::printf("%d x %d pixels (%.1f MP), best of %d runs, file to file, CPU time\n", kWidth, kHeight,
                kWidth * kHeight / 1e6, kRuns);
    std::printf("%-7s %-6s %10s %10s %10s %10s %8s\n", "level", "samp", "ours ms", "cjpeg ms", "ours MP/s",
                "cjpeg MP/s", "ratio");
    const int levels[] = {0, 3, 5, 9};
    double worst = 1e9;
    for (int level : levels) {
        const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
        const std::string tables = dir + "/q" + std::to_string(level) + ".txt";
        WriteQTables(tables, q.scale);
        std::size_t bytes = 0;
        const double ours = TimeOurs(bgr, dir + "/ours.jpg", q.mode, q.scale, bytes);
        const double peer = TimePeer("cjpeg -baseline -dct int -qtables " + tables + " -quality 50 -sample " +
                                     kSampling[q.mode] + " -outfile " + dir + "/peer.jpg " + ppm);
        if (ours < 0 || peer < 0) {
            std::fprintf(stderr, "an encode failed at level %d\n", level);
            return 1;
        }
        const double mp = kWidth * kHeight / 1e6;
        const double ratio = peer / ours;  // > 1: ours is faster
        worst = std::min(worst, ratio);
        std::printf("%-7d %-6s %10.1f %10.1f %10.1f %10.1f %8.2f\n", level, kSampling[q.mode], ours * 1e3,
                    peer * 1e3, mp / ours, mp / peer, ratio);
    }
    std::printf("throughput ratio (ours / cjpeg), worst level: %.2f\n", worst);
    return 0;
}
