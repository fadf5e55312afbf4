// Speed of the image core's pixel operations against ImageMagick, in one
// run, on a 4000 x 3000 picture made from a shared photograph:
//
//   levels            AdjustHist            -level 10%,90%
//   hue/saturation    AdjustHue             -modulate 100,120,108
//   tone map          DibMap                -clut (a 256-entry gradient)
//   3 x 3 blur        DibBlur(1) on grey    -statistic Mean 3x3 on grey
//   stretch           DibStretch to 3/4     -sample 75%
//   RGB to CMYK       Dib24to32             -colorspace CMYK
//
// ImageMagick reads a memory-mapped cache file and writes nothing; its time
// for an operation is the best run with the operation less the best run
// without it. Ours is the best run of the member on the picture in memory.
// Prints for each operation both times, the ratio ImageMagick / ours (above
// 1: ours is faster) and ours in memcpys of the picture.
//
//   tdibops_bench [shared-data-dir] [runs]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/core/TDib.h"
#include "platform/kernel/file.h"
#include "platform/kernel/memory.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using tsbench::Best;
using tsbench::Millis;
using tsbench::Spawn;

// The real ImageMagick, not a wrapper that may stand in for it on PATH.
std::string Convert()
{
    for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert", "convert"})
        if (p[0] != '/' || fs::exists(p)) return p;
    return "convert";
}

// The time of one call that makes a new image, which is then freed.
double Time(const std::function<TDib*()>& f)
{
    auto start = Clock::now();
    TDib* made = f();
    double t = Millis(start);
    if (!made) return -1;
    made->Clear();
    delete made;
    return t;
}

double TimePair(const std::function<int(TDib**)>& f)
{
    TDib* out[2] = {};
    auto start = Clock::now();
    int ok = f(out);
    double t = Millis(start);
    for (TDib* d : out)
        if (d) d->Clear(), delete d;
    return ok ? t : -1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string shared = argc > 1 ? argv[1] : TS_SHARED_DATA;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string source;
    fs::path photo = fs::path(shared) / "photos";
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
    const std::string im = Convert();
    fs::path dir = fs::temp_directory_path() / "tdibops_bench";
    fs::create_directories(dir);
    std::string bmp = (dir / "BIG24.BMP").string(), mpc = (dir / "big.mpc").string();
    std::string grey = (dir / "grey.mpc").string();
    if (Spawn({im, source, "-resize", "4000x3000!", "BMP3:" + bmp}) < 0 || Spawn({im, bmp, mpc}) < 0 ||
        Spawn({im, bmp, "-colorspace", "Gray", grey}) < 0) {
        std::fprintf(stderr, "%s could not make the files\n", im.c_str());
        return 1;
    }
    ts::kernel::MapDrive('T', dir.string());
    TDib image;
    if (!image.ReadFile(const_cast<char*>("T:\\BIG24.BMP")) || !image.AdjustToFullcolor() ||
        image.Header.biBitCount != 24) {
        std::fprintf(stderr, "the picture did not load as 24-bit\n");
        return 1;
    }
    TDib* greyImage = image.Dib24to8();
    TDib* mask = greyImage->DibConst(255);

    // One memory pass: a memcpy of the picture's pixels into memory
    // already touched.
    std::uint64_t bytes = image.PixelBytes();
    std::vector<BYTE> sink(bytes, 1);
    const BYTE* pixels = image.GetLinePointer(65535);
    double memcpyMs = Best(runs, [&] {
        auto t0 = Clock::now();
        std::memcpy(sink.data(), pixels, bytes);
        return Millis(t0);
    });
    GlobalUnlock(image.hDib);
    std::printf("picture 4000 x 3000, %ju bytes of pixels; one memcpy %.2f ms; %s\n", std::uintmax_t(bytes), memcpyMs,
                im.c_str());
    // What every operation that returns a new picture pays before it starts:
    // a new block (its pages touched for the first time) and the copy.
    double dupMs = Best(runs, [&] { return Time([&] { return image.DibDup(); }); });
    std::printf("a duplicate of the picture (DibDup): %.1f ms = %.1f memcpys\n", dupMs, dupMs / memcpyMs);

    double imBase = Best(runs, [&] { return Spawn({im, mpc, "null:"}); });
    double imGreyBase = Best(runs, [&] { return Spawn({im, grey, "null:"}); });

    MAPDATA levels[5];
    for (MAPDATA& m : levels) m.low = 25, m.high = 229, m.scale = 255.0 / 204, m.gamma = 1;
    HUESAT hue[7] = {};
    hue[0] = HUESAT{0, 20, 8};
    std::vector<char> tables(1280);
    for (int i = 0; i < 1280; ++i) tables[size_t(i)] = char(255 - i % 256);
    RECT all{0, 0, 4000, 3000}, threeQuarters{0, 0, 3000, 2250};

    struct Op {
        const char* name;
        std::function<double()> ours;
        std::vector<std::string> theirs;
        bool onGrey;
    } ops[] = {
        {"levels", [&] { return Time([&] { return image.AdjustHist(levels, 0); }); }, {"-level", "10%,90%"}, false},
        {"hue/saturation", [&] { return Time([&] { return image.AdjustHue(hue); }); }, {"-modulate", "100,120,108"},
         false},
        {"tone map", [&] { return Time([&] { return image.DibMap(tables.data()); }); },
         {"(", "-size", "1x256", "gradient:", "-negate", ")", "-clut"}, false},
        {"3 x 3 blur (grey)",
         [&] {
             RECT r = all;
             auto t0 = Clock::now();
             return greyImage->DibBlur(1, &r) ? Millis(t0) : -1;
         },
         {"-statistic", "Mean", "3x3"}, true},
        {"stretch to 3/4",
         [&] { return TimePair([&](TDib** out) { return image.DibStretch(&all, &threeQuarters, mask, out); }); },
         {"-sample", "75%"}, false},
        {"RGB to CMYK", [&] { return Time([&] { return image.Dib24to32(); }); }, {"-colorspace", "CMYK"}, false},
    };
    int failures = 0;
    for (const Op& op : ops) {
        double ours = Best(runs, op.ours);
        std::vector<std::string> args = {im, op.onGrey ? grey : mpc};
        args.insert(args.end(), op.theirs.begin(), op.theirs.end());
        args.push_back("null:");
        double theirs = Best(runs, [&] { return Spawn(args); }) - (op.onGrey ? imGreyBase : imBase);
        if (ours < 0 || theirs < 0) {
            std::printf("%-20s failed\n", op.name);
            ++failures;
            continue;
        }
        std::printf("%-20s ours %8.1f ms   ImageMagick %8.1f ms   ratio %5.2f   ours = %4.1f memcpys\n", op.name, ours,
                    theirs, theirs / ours, ours / memcpyMs);
    }
    greyImage->Clear(), delete greyImage;
    mask->Clear(), delete mask;
    image.Clear();
    fs::remove_all(dir);
    return failures ? 1 : 0;
}
