// The quality level table: for each of the ten levels, the file size and
// the PSNR against the source (decoded by djpeg) of our encoder, next to
// cjpeg with the same quantisation tables and chroma sampling. Sources are
// the shared photographs; sizes and PSNRs are means over them.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"

namespace {

const char* kPhotos[] = {"Landscape_1.jpg", "Landscape_6.jpg", "Portrait_1.jpg", "Portrait_6.jpg"};
// Indexed by a level's mode, so the order must follow the encoder's mode numbers. Modes 0 and 1
// share full chroma resolution.
const char* kSampling[] = {"1x1", "1x1", "2x1", "2x2"};
// The work files below have fixed names and are overwritten for each picture, so two runs at once
// would disturb each other.
const std::string kDir = "/tmp/tessera_jpeglevels";

// cjpeg -qtables takes the tables in natural order.
void WriteQTables(const std::string& path, int scale)
{
    using namespace ts::jpegenc;
    std::ofstream out(path);
    // Order matters: cjpeg uses the first table for luminance and the second for chrominance.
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

long FileSize(const std::string& path)
{
    // Opening at the end makes the position equal to the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : -1;
}

// djpeg's decode of `jpeg` against `source`.
double PsnrOf(const std::string& jpeg, const jpegbench::Picture& source)
{
    jpegbench::Picture back;
    // ReadPpm runs only after djpeg has succeeded; otherwise the back.ppm of the picture before
    // would be compared with this source.
    if (jpegbench::Run("djpeg -pnm -outfile " + kDir + "/back.ppm " + jpeg) != 0 ||
        !jpegbench::ReadPpm(kDir + "/back.ppm", back))
        return -1;
    return jpegbench::Psnr(source, back);
}

// The picture halved by 2 x 2 averages: resampling removes the block grid
// the photographs carry from their own JPEG coding, which otherwise lets
// some levels requantise almost losslessly.
jpegbench::Picture Halved(const jpegbench::Picture& p)
{
    jpegbench::Picture out;
    // An odd last column or line is dropped: a width of 901 gives 450, so 2 * x + 1 stays inside
    // the source.
    out.width = p.width / 2;
    out.height = p.height / 2;
    out.bgr.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int dx, int dy) {
                    return p.bgr[(static_cast<std::size_t>(2 * y + dy) * p.width + 2 * x + dx) * 3 + c];
                };
                // The sum is formed in int, so four bytes can't overflow it, and adding 2 rounds
                // to nearest: 10, 10, 11, 11 give 44 / 4 = 11 where plain division gives 10.
                out.bgr[(static_cast<std::size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
    return out;
}

// Prints one row per level, averaged over the sources. A failing encode or cjpeg run ends the
// table at once, with the rows so far already printed.
bool Table(const std::vector<jpegbench::Picture>& sources)
{
    std::printf("| level | sampling | scale | ours bytes | ours PSNR | cjpeg bytes | cjpeg PSNR |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int level = 0; level < ts::jpegenc::kLevelCount; ++level) {
        const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
        const std::string tables = kDir + "/q.txt";
        // Written once per level, before the loop, since all sources share the level's tables.
        WriteQTables(tables, q.scale);
        double ourBytes = 0, ourPsnr = 0, peerBytes = 0, peerPsnr = 0;
        for (const jpegbench::Picture& p : sources) {
            // Get serves the picture offered last, so this comes before Encode. p refers into
            // sources, which outlives the call.
            jpegbench::Offer(&p);
            std::vector<BYTE> file;
            if (ts::jpegenc::Encode(ts::enc::MemorySink(file), jpegbench::Get, p.width, p.height, q.mode, q.scale,
                                    {}) != 0)
                return false;
            const std::string ours = kDir + "/ours.jpg", peer = kDir + "/peer.jpg";
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete when djpeg reads it in PsnrOf.
            std::ofstream(ours, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            jpegbench::WritePpm(kDir + "/in.ppm", p);
            if (jpegbench::Run("cjpeg -baseline -dct int -qtables " + tables + " -quality 50 -sample " +
                               kSampling[q.mode] + " -outfile " + peer + " " + kDir + "/in.ppm") != 0)
                return false;
            ourBytes += static_cast<double>(file.size());
            // Both files are decoded by the same djpeg and compared with the same source, so the
            // difference in PSNR comes from the encoders.
            ourPsnr += PsnrOf(ours, p);
            peerBytes += static_cast<double>(FileSize(peer));
            peerPsnr += PsnrOf(peer, p);
        }
        // Not zero here: main gives up if a photo can't be read, so the list holds all of them.
        const double n = static_cast<double>(sources.size());
        std::printf("| %d | %s | %d | %.0f | %.2f dB | %.0f | %.2f dB |\n", level, kSampling[q.mode], q.scale,
                    ourBytes / n, ourPsnr / n, peerBytes / n, peerPsnr / n);
    }
    return true;
}

} // namespace

int main()
{
    // Must come first, as the tools and streams below don't create the directory. With -p an
    // existing one is no error.
    jpegbench::Run("mkdir -p " + kDir);
    std::vector<jpegbench::Picture> sources;
    for (const char* name : kPhotos) {
        const std::string path = std::string(TS_SHARED_DATA) + "/photos/" + name;
        jpegbench::Picture p;
        // Every photo is needed: skipping one would change the means without a sign in the table.
        if (jpegbench::Run("djpeg -pnm -outfile " + kDir + "/src.ppm '" + path + "'") != 0 ||
            !jpegbench::ReadPpm(kDir + "/src.ppm", p)) {
            std::fprintf(stderr, "cannot read %s (djpeg and the shared photos needed)\n", path.c_str());
            return 1;
        }
        sources.push_back(p);
    }
    std::printf("Means over the %zu shared photos. cjpeg: -baseline -dct int, the same tables (given with\n"
                "-qtables at -quality 50, i.e. unscaled) and the same sampling.\n\n",
                sources.size());
    std::printf("As decoded (1800 x 1200 and 1200 x 1800):\n\n");
    if (!Table(sources))
        return 1;
    // Made from the decoded pictures in memory, so the second table covers the same photos in the
    // same order.
    std::vector<jpegbench::Picture> halved;
    for (const jpegbench::Picture& p : sources)
        halved.push_back(Halved(p));
    std::printf("\nHalved by 2 x 2 averages (900 x 600 and 600 x 900), without the photos' own block grid:\n\n");
    // Exit code 0 means both tables were printed to the end.
    return Table(halved) ? 0 : 1;
}
