// tesconv against the peer command-line tools, file to file, on a
// 12-megapixel picture (4000 x 3000, made by ImageMagick from a shared
// photograph): JPEG to PPM and BMP against djpeg, BMP and PPM to JPEG against
// cjpeg at tesconv's default level (the same quantisation tables and
// sampling, baseline, integer DCT); and the start-up, a 16 x 16 PPM to
// JPEG. Each pair runs in turn, ours then theirs, several times; prints the
// best wall time of each, the ratio theirs / ours (1 or more: ours is at
// least as fast) and the peak memory of each process.
//
//   tesconv_bench [shared-data-dir] [runs]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "viewer/encoders/jpegenc/jpeg_encoder.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Run {
    double ms = -1;
    long peakKiB = 0;
};

// Runs a command without a shell: its wall time and peak resident memory.
Run Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run run;
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// The real ImageMagick, not a wrapper that may stand in for it on PATH.
std::string Convert()
{
    for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
        if (fs::exists(p)) return p;
    return "convert";
}

std::string FirstPhoto(const fs::path& dir)
{
    if (fs::is_directory(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".jpg") return e.path().string();
    return {};
}

// The quantisation tables of an encoder level as cjpeg -qtables takes them
// (natural order); the sampling of its mode.
std::string WriteQTables(const fs::path& path, int level)
{
    using namespace ts::jpegenc;
    const QualityLevel q = kLevels[level];
    std::ofstream out(path);
    for (const QuantBase* base : {&kLuminanceBase, &kChrominanceBase}) {
        const QuantBase scaled = ScaleTable(*base, q.scale);
        int natural[64];
        for (int k = 0; k < 64; ++k) natural[kZigZag[k]] = scaled[k];
        for (int i = 0; i < 64; ++i) out << natural[i] << (i % 8 == 7 ? "\n" : " ");
    }
    static const char* kSampling[] = {"1x1", "1x1", "2x1", "2x2"};
    return kSampling[q.mode];
}

} // namespace

int main(int argc, char** argv)
{
    const std::string shared = argc > 1 ? argv[1] : TS_SHARED_DATA;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::string photo = FirstPhoto(fs::path(shared) / "photos");
    if (photo.empty()) {
        std::fprintf(stderr, "no photograph under %s/photos\n", shared.c_str());
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("tesconv_bench." + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string jpg = (dir / "big.jpg").string(), bmp = (dir / "big.bmp").string(),
                      ppm = (dir / "big.ppm").string(), tiny = (dir / "tiny.ppm").string();
    const std::string im = Convert();
    if (Spawn({im, photo, "-resize", "4000x3000!", "-quality", "90", jpg}).ms < 0 ||
        Spawn({im, jpg, "BMP3:" + bmp}).ms < 0 || Spawn({im, jpg, ppm}).ms < 0 ||
        Spawn({im, jpg, "-resize", "16x16!", tiny}).ms < 0) {
        std::fprintf(stderr, "%s could not make the pictures\n", im.c_str());
        return 1;
    }
    const std::string tesconv = std::string(TS_HOST_TOOL_DIR) + "/tesconv";
    const std::string tables = (dir / "tables.txt").string();
    const std::string sampling = WriteQTables(tables, ts::jpegenc::kDefaultLevel);
    const std::vector<std::string> cjpeg = {
        "cjpeg", "-baseline", "-dct", "int", "-qtables", tables, "-quality", "50", "-sample", sampling, "-outfile"};
    auto encode = [&](const std::string& input) {
        std::vector<std::string> args = cjpeg;
        args.push_back((dir / "b.jpg").string());
        args.push_back(input);
        return args;
    };
    auto out = [&](const char* name) { return (dir / name).string(); };
    // The last row is the start-up: a 16 x 16 picture, run ten times as
    // often. (tesconv also commits its file to the disk before it puts it in
    // place, as cjpeg does not.)
    struct Pair {
        const char* name;
        std::vector<std::string> ours, theirs;
        int repeat = 1;
    } pairs[] = {
        {"JPEG to PPM", {tesconv, jpg, out("a.ppm")}, {"djpeg", "-outfile", out("b.ppm"), jpg}},
        {"JPEG to BMP", {tesconv, jpg, out("a.bmp")}, {"djpeg", "-bmp", "-outfile", out("b.bmp"), jpg}},
        {"BMP to JPEG", {tesconv, bmp, out("a.jpg")}, encode(bmp)},
        {"PPM to JPEG", {tesconv, ppm, out("a.jpg")}, encode(ppm)},
        {"16 x 16 PPM", {tesconv, tiny, out("a.jpg")}, encode(tiny), 10},
    };
    std::printf("4000 x 3000 picture from %s, best of %d runs each, in turn\n", photo.c_str(), runs);
    int failures = 0;
    for (const Pair& p : pairs) {
        Run ours{1e30, 0}, theirs{1e30, 0};
        bool ok = true;
        for (int i = 0; i < runs * p.repeat && ok; ++i) {
            const Run a = Spawn(p.ours), b = Spawn(p.theirs);
            ok = a.ms >= 0 && b.ms >= 0;
            ours = {std::min(ours.ms, a.ms), std::max(ours.peakKiB, a.peakKiB)};
            theirs = {std::min(theirs.ms, b.ms), std::max(theirs.peakKiB, b.peakKiB)};
        }
        if (!ok) {
            std::printf("%-12s failed\n", p.name);
            ++failures;
            continue;
        }
        std::printf("%-12s tesconv %7.2f ms %6.1f MiB   %-5s %7.2f ms %6.1f MiB   ratio %.2f\n", p.name, ours.ms,
            ours.peakKiB / 1024.0, p.theirs[0].c_str(), theirs.ms, theirs.peakKiB / 1024.0, theirs.ms / ours.ms);
    }
    fs::remove_all(dir);
    return failures ? 1 : 0;
}
