// Pictures, a host ENCODEGET over them, and the outside tools the encoder
// tests compare against (djpeg, ImageMagick).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "tests/support/host_tools.h"
#include "tests/support/temp_dir.h"

namespace enctest {

// A 24-bit picture, top line first, pixels B, G, R.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bgr;

    const BYTE* at(int x, int y) const { return &bgr[(static_cast<std::size_t>(y) * width + x) * 3]; }
    BYTE* at(int x, int y) { return &bgr[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Smooth colour ramps with some detail: the kind of content a lossy
// encoder must keep close.
Picture Gradient(int width, int height);
// Pseudo-random bytes (deterministic): stresses the entropy coder.
Picture Noise(int width, int height, unsigned seed = 1);
// One colour everywhere.
Picture Solid(int width, int height, BYTE r, BYTE g, BYTE b);

// The host side of ENCODEGET: copies from the offered picture. What lands
// beyond the picture's edges is chosen by `Beyond`.
enum class Beyond { Untouched, Garbage };
struct GetCall {
    int x, y, w, h, lineBytes;
    bool operator==(const GetCall&) const = default;
};
struct Host {
    const Picture* picture = nullptr;
    Beyond beyond = Beyond::Untouched;
    std::vector<GetCall> calls;
    int failOnCall = -1;  // 0-based call index that returns `failWith`
    std::int16_t failWith = 0;
};
// The host the static callback serves (tests run one encode at a time).
Host& CurrentHost();
void Offer(const Picture& p, Beyond beyond = Beyond::Untouched);
std::int16_t HostGet(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                     BYTE* bits);

std::vector<BYTE> ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::vector<BYTE>& bytes);

// Runs a command line; returns its exit status (-1 when it could not run).
int Run(const std::string& command);
using tstest::HaveTool;

// Reads a binary PPM (P6) or PGM (P5, turned into grey B = G = R).
bool ReadPnm(const std::filesystem::path& p, Picture& out);
void WritePpm(const std::filesystem::path& p, const Picture& picture);

// Peak signal-to-noise ratio over all samples, in dB (99 when equal).
double Psnr(const Picture& a, const Picture& b);
// Largest difference of any sample.
int MaxDifference(const Picture& a, const Picture& b);

// One of the shared photographs decoded by djpeg, or an empty picture
// when the data or the tool is missing.
Picture SharedPhoto(const std::string& name);

} // namespace enctest
