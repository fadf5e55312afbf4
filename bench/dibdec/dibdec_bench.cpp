// Reading speed of dibdec against ImageMagick on one 4000 x 3000 24-bit BMP,
// in one run: dibdec is loaded as the viewer loads it and its strips are
// copied into one picture, as the image store does; ImageMagick's convert
// reads the file and discards it ("null:"). Prints milliseconds per picture
// (best of several runs) and the ratio; exits with 1 below 3 times faster.
//
//   dibdec_bench [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "viewer/decoders/decode_contract.h"

// The environment is handed to the child process unchanged, so convert sees the same PATH and
// settings as this program.
extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct Picture {
    int width = 0, height = 0;
    std::vector<BYTE> bgr;
};
// Global because the strip callback has no context argument: main sizes it and StoreStrip fills
// it.
Picture gPicture;

// Copies one strip into gPicture, which main must have sized first. Source lines are lineBytes
// apart, while the picture packs its lines without padding: in a picture 4000 wide, x = 0 and y +
// j = 16 start at byte 16 * 4000 * 3 = 192000.
std::int16_t StoreStrip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits)
{
    for (int j = 0; j < h; ++j)
        std::memcpy(&gPicture.bgr[(static_cast<std::size_t>(y + j) * gPicture.width + x) * 3], bits + j * lineBytes,
                    static_cast<std::size_t>(w) * 3);
    return 0;
}

// Writes the low byte first, as BMP fields require, whatever the byte order of the machine.
void Put32(std::FILE* f, std::uint32_t v)
{
    BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

// A 24-bit file with a 40-byte header and a picture that is not flat.
bool WriteBmp(const fs::path& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // BMP lines are padded to a multiple of 4 bytes. 4000 * 3 = 12000 is one already, so the rows
    // go out without padding; another kWidth may need some. The pixels take 12000 * 3000 =
    // 36000000 bytes.
    const std::uint32_t stride = kWidth * 3, bits = stride * kHeight;
    std::fwrite("BM", 1, 2, f);
    Put32(f, 54 + bits);
    Put32(f, 0);
    // Offset of the pixels: 14 bytes of file header plus the 40-byte picture header.
    Put32(f, 54);
    Put32(f, 40);
    Put32(f, kWidth);
    // A positive height means the bottom line comes first in the file.
    Put32(f, kHeight);
    // Two 16-bit fields in one write: 1 plane in the low half, 24 bits per pixel in the high half,
    // giving the bytes 01 00 18 00.
    Put32(f, 1 | (24 << 16));
    // The last 24 of the 40 header bytes. Zero stands for no compression here, and the picture
    // size may be zero in an uncompressed file.
    for (int i = 0; i < 6; ++i) Put32(f, 0);
    std::vector<BYTE> row(stride);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The casts keep the low 8 bits. At x = 100, y = 50 the three bytes are 750 - 512 =
            // 238, 100 ^ 50 = 86 and 5000 >> 5 = 156.
            row[3 * x] = BYTE(x * 7 + y);
            row[3 * x + 1] = BYTE(x ^ y);
            row[3 * x + 2] = BYTE((x * y) >> 5);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    // fclose writes out what is still buffered, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Starts convert through the PATH and waits for it, so the time measured around this call includes
// process start and exit.
bool RunConvert(const fs::path& bmp)
{
    std::string in = bmp.string();
    char* argv[] = {const_cast<char*>("convert"), in.data(), const_cast<char*>("null:"), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number; the lower bound turns that into one run, so both
    // best times are set.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The process id keeps runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("dibdec_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path bmp = dir / "BIG.BMP";
    if (!WriteBmp(bmp)) {
        std::fprintf(stderr, "cannot write %s\n", bmp.c_str());
        return 2;
    }

    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    // The decoder is given a DOS path, so the host's root becomes drive Z and the file's path is
    // translated.
    ts::kernel::MapDrive('Z', "/");
    std::string dosPath;
    ts::kernel::HostToDosPath(bmp.string(), dosPath);
    HINSTANCE lib = LoadLibrary("dibdec.dll");
    // LoadLibrary reports an error as a value below 32, so a null test would not be enough.
    auto decode = lib >= 32 ? ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib, "ImageDecode")) : nullptr;
    if (decode == nullptr) {
        std::fprintf(stderr, "cannot load dibdec from %s\n", TS_PROGRAM_DIR);
        return 2;
    }

    double ours = 1e30, theirs = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        // Two calls per picture: the first fills in the size, the second delivers the pixels. The
        // last argument is a DECODESIZE in one and the callback in the other.
        DECODESIZE size{};
        std::int16_t r = decode(0, dosPath.c_str(), DECODE_INFO, &size);
        if (r == 0) {
            // The picture must have its size before the second call, as StoreStrip writes straight
            // into it. Later rounds find it fitting, so the allocation is timed in the first round
            // only and drops out of the best time when there are more.
            if (gPicture.width != size.width || gPicture.height != size.height) {
                gPicture.width = size.width;
                gPicture.height = size.height;
                gPicture.bgr.assign(std::size_t(size.width) * size.height * 3, 0);
            }
            r = decode(0, dosPath.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(&StoreStrip));
        }
        if (r != 0) {
            std::fprintf(stderr, "dibdec returned %d\n", r);
            return 2;
        }
        ours = std::min(ours, Milliseconds(Clock::now() - start));

        start = Clock::now();
        if (!RunConvert(bmp)) {
            std::fprintf(stderr, "convert failed\n");
            return 2;
        }
        theirs = std::min(theirs, Milliseconds(Clock::now() - start));
    }
    FreeLibrary(lib);
    fs::remove_all(dir);

    // With 30 ms for dibdec, 120 ms for convert gives 4.0 and exit code 0, while 80 ms gives 2.67
    // and exit code 1. Code 2 is kept for failures.
    const double ratio = theirs / ours;
    std::printf("%d x %d 24-bit BMP, best of %d\n", kWidth, kHeight, runs);
    std::printf("dibdec       %8.1f ms\n", ours);
    std::printf("ImageMagick  %8.1f ms\n", theirs);
    std::printf("ratio        %8.2f (ImageMagick / dibdec; target at least 3)\n", ratio);
    return ratio >= 3.0 ? 0 : 1;
}
