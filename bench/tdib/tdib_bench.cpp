// Speed of the editor's DIB files against ImageMagick, in one run: reading
// (with normalisation) and writing a 12-megapixel 24-bit BMP, and reading
// and expanding an RLE8 file of the same size. Both files are made from a
// shared photograph with convert. Prints the best of several runs in
// milliseconds and the ratio ImageMagick / ours (above 1: ours is faster).
// ImageMagick's times include starting the process, which is measured on
// its own and printed too.
//
//   tdib_bench [shared-data-dir] [runs]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/core/TDib.h"
#include "platform/kernel/file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using tsbench::Best;
using tsbench::Millis;
using tsbench::Spawn;

double OursRead(const std::string& dosPath)
{
    auto start = Clock::now();
    TDib d;
    bool ok = d.ReadFile(const_cast<char*>(dosPath.c_str())) && d.AdjustToFullcolor();
    double t = Millis(start);
    d.Clear();
    return ok ? t : -1;
}

void Report(const char* what, double ours, double theirs)
{
    std::printf("%-28s ours %8.1f ms   ImageMagick %8.1f ms   ratio %.2f\n", what, ours, theirs, theirs / ours);
}

} // namespace

int main(int argc, char** argv)
{
    std::string shared = argc > 1 ? argv[1] : TS_SHARED_DATA;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    fs::path photo = fs::path(shared) / "photos";
    std::string source;
    if (fs::is_directory(photo))
        for (auto& e : fs::directory_iterator(photo))
            if (e.path().extension() == ".jpg") {
                source = e.path().string();
                break;
            }
    if (source.empty()) {
        std::fprintf(stderr, "no photograph under %s\n", photo.c_str());
        return 1;
    }
    fs::path dir = fs::temp_directory_path() / "tdib_bench";
    fs::create_directories(dir);
    std::string big = (dir / "BIG24.BMP").string(), rle = (dir / "RLE8.BMP").string();
    if (Spawn({"convert", source, "-resize", "4000x3000!", "BMP3:" + big}) < 0 ||
        Spawn({"convert", big, "+dither", "-colors", "256", "-compress", "RLE", "BMP3:" + rle}) < 0) {
        std::fprintf(stderr, "convert could not make the files\n");
        return 1;
    }
    ts::kernel::MapDrive('T', dir.string());
    std::printf("files: %s (%ju bytes), %s (%ju bytes)\n", big.c_str(), std::uintmax_t(fs::file_size(big)), rle.c_str(),
                std::uintmax_t(fs::file_size(rle)));

    double start = Best(runs, [] { return Spawn({"convert", "-size", "1x1", "xc:black", "null:"}); });
    std::printf("ImageMagick process start alone: %.1f ms\n", start);

    double ourRead = Best(runs, [] { return OursRead("T:\\BIG24.BMP"); });
    double imRead = Best(runs, [&] { return Spawn({"convert", big, "null:"}); });
    Report("read 24-bit 4000x3000", ourRead, imRead);

    TDib image;
    image.ReadFile(const_cast<char*>("T:\\BIG24.BMP"));
    image.AdjustToFullcolor();
    double ourWrite = Best(runs, [&] {
        auto t0 = Clock::now();
        return image.WriteFile(const_cast<char*>("T:\\OUT24.BMP")) ? Millis(t0) : -1;
    });
    double imCopy = Best(runs, [&] { return Spawn({"convert", big, "BMP3:" + (dir / "IM24.BMP").string()}); });
    // ImageMagick cannot write without reading: its write is the copy less the read.
    Report("write 24-bit 4000x3000", ourWrite, imCopy - imRead);
    image.Clear();

    double ourRle = Best(runs, [] { return OursRead("T:\\RLE8.BMP"); });
    double imRle = Best(runs, [&] { return Spawn({"convert", rle, "null:"}); });
    Report("read and expand RLE8", ourRle, imRle);
    if (ourRead < 0 || ourWrite < 0 || ourRle < 0 || imRead < 0 || imRle < 0) return 1;
    fs::remove_all(dir);
    return 0;
}
