// The viewer's start on a 12-megapixel JPEG (4000 x 3000, made by cjpeg from
// a generated picture): the time from starting the program to the settled,
// fully drawn window, against the time of the decode alone (jpegdec
// delivering its bands to a callback that keeps nothing, and to one that
// copies them into a picture of its own), best of several runs each, in one
// session. Prints the times and the ratios viewer / decode.
//
//   tesview_bench [runs]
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

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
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
    std::printf("12-megapixel JPEG: decode alone %.1f ms (into a picture of its own %.1f ms), viewer start to drawn "
                "window %.1f ms, ratio %.2f (%.2f)\n",
                decodeBest, keepBest, viewerBest, viewerBest / decodeBest, viewerBest / keepBest);
    return 0;
}
