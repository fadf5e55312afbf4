// The filter pack's jobs on a 4000 x 3000 B,G,R picture with the
// all-selected mask the editor hands them, from the start of the job to its
// result (every step), against ImageMagick on the same picture:
//
//   convert in.mpc <operation> null:   minus   convert in.mpc null:
//
// that is the whole command less its start-up and the reading of the
// picture (its own pixel cache, mapped). ImageMagick runs on its own threads
// as installed; our jobs on the machine's cores. The runs of both alternate,
// and each time is the best of `runs`; `threads` limits ours (ImageMagick
// keeps its own).
//
//   filter_bench [runs [threads]]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/common/row_bands.h"
#include "editor/plugins/filters/filter_jobs.h"
#include "platform/harness/harness.h"
#include "tests/editor/plugins/filter_job_maker.h"
#include "tests/editor/plugins/packed_picture.h"

namespace {

using plugintest::MakeJob;
using ts::plugin::FilterKind;
using tsbench::Clock;
using tsbench::Millis;
namespace fs = std::filesystem;
constexpr int kWidth = 4000, kHeight = 3000;

// Something like a photograph: smooth shading, edges and fine noise.
BYTE Pixel(int x, int y, int c)
{
    unsigned s = unsigned(x) * 2654435761u ^ unsigned(y) * 2246822519u ^ unsigned(c) * 3266489917u;
    s ^= s >> 15;
    s *= 0x2c1b3c6du;
    s ^= s >> 12;
    const int shade = (x / 16 + y / 12 + c * 40) & 255;
    const int band = ((x + y) / 300 % 2) * 60;
    return BYTE(std::clamp(shade / 2 + band + int(s % 24) + 20, 0, 255));
}

// A packed bottom-up DIB of w x h at `bits`, its pixels from `fill`.
HGLOBAL MakeDib(int w, int h, int bits, BYTE (*fill)(int x, int y, int c))
{
    return plugintest::MakePacked(w, h, bits, fill);
}

// The same picture as a PPM file, then ImageMagick's pixel cache of it.
bool WritePeerPicture(const fs::path& dir)
{
    const fs::path ppm = dir / "in.ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
        std::vector<char> row(std::size_t(kWidth) * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c) row[std::size_t(x) * 3 + c] = char(Pixel(x, y, 2 - c)); // R,G,B
            out.write(row.data(), std::streamsize(row.size()));
        }
        if (!out) return false;
    }
    const std::string command = "convert '" + ppm.string() + "' '" + (dir / "in.mpc").string() + "'";
    return std::system(command.c_str()) == 0;
}

// Our job from its start to its result; negative when it failed.
double TimeOurs(FilterKind kind, int setting, HGLOBAL image, HGLOBAL mask)
{
    ts::plugin::Block block;
    block.image = image;
    block.mask = mask;
    block.rect = {0, 0, kWidth, kHeight};
    auto job = MakeJob(kind, setting);
    const auto start = Clock::now();
    if (!job->Begin(block)) return -1;
    std::int16_t s = 0;
    while (s != ts::plugin::kDone && s != ts::plugin::kFailed) s = job->Step();
    const HGLOBAL out = s == ts::plugin::kDone ? job->Finish(block) : 0;
    const double ms = Millis(start);
    if (!out) {
        job->Abandon();
        return -1;
    }
    GlobalFree(out);
    return ms;
}

struct Filter {
    const char* name;
    FilterKind kind;
    int setting;
    const char* peer; // ImageMagick's operation, or none
    double ours = 1e30, theirs = 1e30;
};

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (argc > 2) ts::plugin::SetBandThreadLimit(unsigned(std::max(1, std::atoi(argv[2]))));
    ts::harness::Session session;
    if (!session.ok()) return 1;
    const fs::path dir = fs::temp_directory_path() / ("filter_bench" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (!WritePeerPicture(dir)) {
        std::fprintf(stderr, "ImageMagick's convert could not make its picture\n");
        return 1;
    }
    const std::string mpc = (dir / "in.mpc").string();
    const HGLOBAL image = MakeDib(kWidth, kHeight, 24, Pixel);
    const HGLOBAL mask = MakeDib(kWidth, kHeight, 8, [](int, int, int) { return BYTE(255); });

    Filter filters[] = {
        {"Gaussian blur, radius 10", FilterKind::Blur, 10, "-gaussian-blur 0x10"},
        {"median, radius 2", FilterKind::Median, 2, "-median 5"},
        {"unsharp mask, 150%", FilterKind::Unsharp, 150, "-unsharp 0x2+1.5+0"},
        {"Sobel edges", FilterKind::Edges, 0, nullptr},
        {"mosaic, cells of 8", FilterKind::Mosaic, 8, nullptr},
    };
    double baseline = 1e30;
    for (int r = 0; r < runs; ++r) {
        const double b = tsbench::Spawn({"convert", mpc, "null:"});
        if (b < 0) {
            std::fprintf(stderr, "convert could not read its picture\n");
            return 1;
        }
        baseline = std::min(baseline, b);
        for (Filter& f : filters) {
            const double ours = TimeOurs(f.kind, f.setting, image, mask);
            if (ours < 0) {
                std::fprintf(stderr, "%s failed\n", f.name);
                return 1;
            }
            f.ours = std::min(f.ours, ours);
            if (!f.peer) continue;
            std::vector<std::string> args{"convert", mpc};
            std::string op = f.peer;
            for (std::size_t at = 0; at != std::string::npos;) {
                const std::size_t space = op.find(' ', at);
                args.push_back(op.substr(at, space == std::string::npos ? space : space - at));
                at = space == std::string::npos ? space : space + 1;
            }
            args.push_back("null:");
            const double theirs = tsbench::Spawn(args);
            if (theirs < 0) {
                std::fprintf(stderr, "convert %s failed\n", f.peer);
                return 1;
            }
            f.theirs = std::min(f.theirs, theirs);
        }
    }
    std::printf("%d x %d, best of %d; ours on %u threads; ImageMagick's start-up and read: %.0f ms\n", kWidth, kHeight,
        runs, ts::plugin::BandThreadLimit(), baseline);
    for (const Filter& f : filters) {
        if (f.peer) {
            const double theirs = std::max(1.0, f.theirs - baseline);
            std::printf("%-26s ours %8.1f ms   convert %-20s %8.1f ms   ratio %.2f (target above 1)\n", f.name, f.ours,
                f.peer, theirs, theirs / f.ours);
        } else {
            std::printf("%-26s ours %8.1f ms   (target under 1000 ms)\n", f.name, f.ours);
        }
    }
    GlobalFree(image);
    GlobalFree(mask);
    fs::remove_all(dir);
    return 0;
}
