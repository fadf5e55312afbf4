// The viewer's start on a 12-megapixel JPEG (4000 x 3000, made by cjpeg from
// a generated picture): the time from starting the program to the settled,
// fully drawn window, against the time of the decode alone (jpegdec
// delivering its bands to a callback that keeps nothing, and to one that
// copies them into a picture of its own), best of several runs each, in one
// session. Prints the times and the ratios viewer / decode. Then the peak
// memory of the headless viewer on a 24-bit screen showing the picture
// against its peak on a 40 x 30 one, over the picture's own bytes (goal: at
// most 1.2 above the small one).
//
//   tesview_bench [runs]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/harness/harness.h"
#include "platform/kernel/file.h"
#include "viewer/decoders/decode_contract.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::int16_t DropBand(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE FAR*) { return 0; }

// Keeps every band in a picture of its own, as a host's store would.
std::vector<BYTE>* kept = nullptr;
int keptWidth = 0;
std::int16_t KeepBand(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                      BYTE FAR* bits)
{
    for (int j = 0; j < h; ++j)
        std::memcpy(kept->data() + (static_cast<std::size_t>(y + j) * keptWidth + x) * 3, bits + j * lineBytes,
                    static_cast<std::size_t>(w) * 3);
    return 0;
}

bool MakeJpeg(const fs::path& dir)
{
    const int w = 4000, h = 3000;
    fs::path ppm = dir / "big.ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        std::string row(static_cast<std::size_t>(w) * 3, '\0');
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                row[3 * x] = static_cast<char>((x * 255) / w);
                row[3 * x + 1] = static_cast<char>((y * 255) / h);
                row[3 * x + 2] = static_cast<char>(((x * 7919u + y * 104729u) * 2654435761u) >> 24);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    }
    std::string cmd = "cjpeg -quality 90 -outfile '" + (dir / "BIG.JPG").string() + "' '" + ppm.string() + "'";
    bool ok = std::system(cmd.c_str()) == 0;
    fs::remove(ppm);
    return ok;
}

// `tesview_bench --peak PROGRAM ARGS...`: runs the program and prints its
// peak resident memory in KiB (-1 when it fails). A process of its own, as
// small as it starts: a child's high-water mark begins with the memory of
// the process that spawned it, which for this bench holds a decoded picture.
int PrintPeak(char** argv)
{
    pid_t pid;
    long peak = -1;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0 && wait4(pid, &status, 0, &usage) == pid &&
        WIFEXITED(status) && WEXITSTATUS(status) == 0)
        peak = usage.ru_maxrss;
    std::printf("%ld\n", peak);
    return 0;
}

// The peak resident memory (KiB) of a headless viewer run to its settled
// screen on `picture`, or -1.
long ViewerPeakKiB(const fs::path& picture, const fs::path& shot)
{
    const std::string command = "'/proc/" + std::to_string(::getpid()) + "/exe' --peak '" +
        std::string(TS_PROGRAM_DIR) + "/tesview' --backend headless --depth 24 --screenshot '" + shot.string() + "' '" +
        picture.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    long peak = -1;
    if (std::fscanf(pipe, "%ld", &peak) != 1) peak = -1;
    ::pclose(pipe);
    return peak;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--peak") == 0) return PrintPeak(argv + 2);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ts::harness::Session s;
    if (!s.ok()) return 1;
    ts::kernel::MapDrive('C', s.userRoot());
    if (!MakeJpeg(s.userRoot())) {
        std::fprintf(stderr, "cjpeg failed\n");
        return 1;
    }
    HINSTANCE dec = LoadLibrary("jpegdec.dll");
    auto decode = dec >= 32 ? reinterpret_cast<IMAGEDECODEPROC>(GetProcAddress(dec, "ImageDecode")) : nullptr;
    if (!decode) return 1;
    double decodeBest = 1e30, keepBest = 1e30, viewerBest = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        DECODESIZE size{};
        decode(0, "C:\\BIG.JPG", DECODE_INFO, &size);
        std::int16_t r = decode(0, "C:\\BIG.JPG", DECODE_PIXELS, reinterpret_cast<void*>(&DropBand));
        decodeBest = std::min(decodeBest, Ms(Clock::now() - t0));
        if (r != 0) return 1;

        t0 = Clock::now();
        {
            std::vector<BYTE> picture(static_cast<std::size_t>(size.width) * size.height * 3);
            kept = &picture;
            keptWidth = size.width;
            decode(0, "C:\\BIG.JPG", DECODE_INFO, &size);
            decode(0, "C:\\BIG.JPG", DECODE_PIXELS, reinterpret_cast<void*>(&KeepBand));
            kept = nullptr;
        }
        keepBest = std::min(keepBest, Ms(Clock::now() - t0));

        const std::size_t boxes = s.MessageBoxes().size();
        t0 = Clock::now();
        s.Start("tesview C:\\BIG.JPG");
        viewerBest = std::min(viewerBest, Ms(Clock::now() - t0));
        ts::user::WindowInfo w;
        if (!s.FindWindow("imgTesView", w) || s.MessageBoxes().size() != boxes) {
            for (std::size_t b = boxes; b < s.MessageBoxes().size(); ++b)
                std::fprintf(stderr, "message: %s\n", s.MessageBoxes()[b].text.c_str());
            std::fprintf(stderr, "the viewer did not show the picture\n");
            return 1;
        }
        s.Key(VK_ESCAPE);
    }
    FreeLibrary(dec);
    // The small picture goes the same way: a JPEG from cjpeg, 40 x 30.
    const fs::path root = s.userRoot();
    const fs::path small = root / "SMALL.PPM", smallJpeg = root / "SMALL.JPG";
    {
        std::ofstream out(small, std::ios::binary);
        out << "P6\n40 30\n255\n" << std::string(40 * 30 * 3, '\x80');
    }
    std::system(("cjpeg -outfile '" + smallJpeg.string() + "' '" + small.string() + "'").c_str());
    long basePeak = -1, bigPeak = -1;
    for (int i = 0; i < runs; ++i) {
        const long b = ViewerPeakKiB(smallJpeg, root / "small.png");
        const long p = ViewerPeakKiB(root / "BIG.JPG", root / "big.png");
        if (b > 0) basePeak = basePeak < 0 ? b : std::min(basePeak, b);
        if (p > 0) bigPeak = bigPeak < 0 ? p : std::min(bigPeak, p);
    }
    if (basePeak > 0 && bigPeak > 0)
        std::printf("peak memory on a 24-bit screen: %.1f MiB (40 x 30 picture: %.1f MiB), %.2f pictures above it\n",
            bigPeak / 1024.0, basePeak / 1024.0, (bigPeak - basePeak) * 1024.0 / (4000.0 * 3000 * 3));
    std::printf("12-megapixel JPEG: decode alone %.1f ms (into a picture of its own %.1f ms), viewer start to drawn "
                "window %.1f ms, ratio %.2f (%.2f)\n",
                decodeBest, keepBest, viewerBest, viewerBest / decodeBest, viewerBest / keepBest);
    return 0;
}
