// Decoding speed of jpegdec against djpeg (-dct int -nosmooth, the same
// replicated chroma) on 12-megapixel photographs made from the shared photos
// with convert and cjpeg, in one run. Prints milliseconds per picture (best of
// several runs, ours and djpeg alternating) and the throughput ratio
// ours / djpeg. "ours" reads the file and copies every band into a picture as
// the viewer's image store does; "decode" drops the bands; djpeg's time is
// that of its process writing PPM to /dev/null. Also the cost of one call on a
// small thumbnail-sized file, and whether the fast routines gave the same
// bytes as the table form.
//
//   jpegdec_bench [shared-data-dir] [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/decoders/jpegdec/jpeg_core.h"
#include "viewer/decoders/jpegdec/kernels.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct FileSource {
    std::FILE* f;
};

long ReadFile(void* context, std::uint8_t* dst, long size)
{
    return static_cast<long>(std::fread(dst, 1, static_cast<std::size_t>(size), static_cast<FileSource*>(context)->f));
}

// Stores every band into one picture, as the viewer's image store does.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

std::int16_t StoreBand(void* context, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                       std::int16_t lineBytes, std::uint8_t* bits)
{
    auto* p = static_cast<Picture*>(context);
    for (int j = 0; j < h; ++j)
        std::memcpy(&p->pixels[(static_cast<std::size_t>(y + j) * p->width + x) * 3], bits + j * lineBytes,
                    static_cast<std::size_t>(w) * 3);
    return 0;
}

std::int16_t Discard(void*, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint8_t*)
{
    return 0;
}

// store: each band is copied into the picture, as a host does; else dropped.
std::int16_t DecodeFile(jpegdec::Decoder& d, const std::string& path, Picture& picture,
                        const jpegdec::Kernels* kernels = nullptr, bool store = true)
{
    FileSource src{std::fopen(path.c_str(), "rb")};
    if (!src.f) return 111;
    jpegdec::DecodeRequest rq;
    rq.read = ReadFile;
    rq.readContext = &src;
    DECODESIZE size{0, 0};
    rq.mode = DECODE_INFO;
    rq.size = &size;
    std::int16_t r = jpegdec::Decode(d, rq);
    if (r == 0) {
        std::rewind(src.f);
        if (picture.width != size.width || picture.height != size.height) {
            picture.width = size.width;
            picture.height = size.height;
            picture.pixels.assign(static_cast<std::size_t>(size.width) * size.height * 3, 0);
        }
        rq.mode = DECODE_PIXELS;
        rq.size = nullptr;
        rq.put = store ? StoreBand : Discard;
        rq.putContext = &picture;
        rq.kernels = kernels;
        r = jpegdec::Decode(d, rq);
    }
    std::fclose(src.f);
    return r;
}

int Run(const std::string& command) { return std::system(command.c_str()); }

double RunDjpeg(const std::string& path)
{
    const char* argv[] = {"djpeg", "-dct", "int", "-nosmooth", "-outfile", "/dev/null", path.c_str(), nullptr};
    auto start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename F>
double Best(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t = f();
        if (t < 0) return -1;
        if (t < best) best = t;
    }
    return best;
}

// Runs the two alternately, so that both meet the same load on a shared
// machine; the best time of each.
template <typename F, typename G>
bool BestOfBoth(int runs, F f, G g, double& bestF, double& bestG)
{
    bestF = bestG = 1e30;
    for (int i = 0; i < runs; ++i) {
        double a = f(), b = g();
        if (a < 0 || b < 0) return false;
        bestF = std::min(bestF, a);
        bestG = std::min(bestG, b);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string shared = argc > 1 ? argv[1] : TS_SHARED_DATA;
    int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    std::vector<fs::path> photos;
    if (fs::is_directory(fs::path(shared) / "photos"))
        for (const auto& e : fs::directory_iterator(fs::path(shared) / "photos"))
            if (e.path().extension() == ".jpg") photos.push_back(e.path());
    std::sort(photos.begin(), photos.end());
    if (photos.empty()) {
        std::printf("no photos under %s\n", shared.c_str());
        return 1;
    }
    char pattern[] = "/tmp/jpegdec_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    std::string dir = made;

    struct Input {
        std::string label, path;
    };
    std::vector<Input> inputs;
    const char* variants[][2] = {{"2x2", "75"}, {"2x2", "90"}, {"1x1", "75"}, {"1x1", "90"}};
    for (std::size_t i = 0; i < photos.size() && i < 2; ++i) {
        std::string ppm = dir + "/photo" + std::to_string(i) + ".ppm";
        // 12 megapixels at the photo's own aspect ratio.
        if (Run("convert '" + photos[i].string() + "' -auto-orient -resize 12000000@ '" + ppm + "'") != 0) return 1;
        for (auto& v : variants) {
            std::string out = dir + "/photo" + std::to_string(i) + "_" + v[0] + "_q" + v[1] + ".jpg";
            if (Run(std::string("cjpeg -sample ") + v[0] + " -quality " + v[1] + " -outfile '" + out + "' '" + ppm + "'") != 0)
                return 1;
            inputs.push_back({photos[i].stem().string() + " " + (std::string(v[0]) == "2x2" ? "4:2:0" : "4:4:4") +
                                  " q" + v[1],
                              out});
        }
        fs::remove(ppm);
    }

    jpegdec::Decoder* d = jpegdec::NewDecoder();
    Picture picture, table;
    std::printf("%-24s %9s %8s %8s %8s %6s %6s  %s\n", "input", "pixels", "ours ms", "decode", "djpeg ms", "ratio",
                "decode", "same as table form");
    double ratio420 = 1e30;
    for (const auto& in : inputs) {
        if (DecodeFile(*d, in.path, table, &jpegdec::PortableKernels()) != 0) return 1;
        double ours = 0, theirs = 0;
        auto decodeOurs = [&] {
            auto start = Clock::now();
            if (DecodeFile(*d, in.path, picture) != 0) return -1.0;
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        if (!BestOfBoth(runs, decodeOurs, [&] { return RunDjpeg(in.path); }, ours, theirs)) return 1;
        double bare = Best(runs, [&] {
            auto start = Clock::now();
            if (DecodeFile(*d, in.path, picture, nullptr, false) != 0) return -1.0;
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        });
        double ratio = theirs / ours;
        if (in.label.find("4:2:0") != std::string::npos && ratio < ratio420) ratio420 = ratio;
        std::printf("%-24s %9d %8.1f %8.1f %8.1f %6.2f %6.2f  %s\n", in.label.c_str(), picture.width * picture.height,
                    ours, bare, theirs, ratio, theirs / bare, picture.pixels == table.pixels ? "yes" : "NO");
    }
    std::printf("lowest 4:2:0 throughput ratio ours/djpeg: %.2f\n", ratio420);

    // A thumbnail-sized file: the fixed cost of one call.
    std::string thumbPpm = dir + "/thumb.ppm", thumb = dir + "/thumb.jpg";
    if (Run("convert '" + photos[0].string() + "' -resize 160x120 '" + thumbPpm + "'") == 0 &&
        Run("cjpeg -quality 75 -outfile '" + thumb + "' '" + thumbPpm + "'") == 0) {
        const int calls = 2000;
        double ms = Best(3, [&] {
            auto start = Clock::now();
            for (int i = 0; i < calls; ++i)
                if (DecodeFile(*d, thumb, picture) != 0) return -1.0;
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        });
        double one = Best(5, [&] { return RunDjpeg(thumb); });
        std::printf("thumbnail %dx%d: %.1f us per file (open, info and decode calls); djpeg, a process per file, %.0f us\n", picture.width,
                    picture.height, ms * 1000.0 / calls, one * 1000.0);
    }
    jpegdec::DeleteDecoder(d);
    fs::remove_all(dir);
    return 0;
}
