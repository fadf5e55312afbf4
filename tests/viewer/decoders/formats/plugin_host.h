// The PNG, WebP and GIF decoders as the hosts load them (by DOS name, bound
// by "ImageDecode"), with the pictures the tests write through independent
// tools: ImageMagick, cwebp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/module.h"
#include "tests/viewer/decoders/common/decode_host.h"

namespace decode_test {

class PluginDecoder {
public:
    explicit PluginDecoder(const char* library)
    {
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        lib_ = LoadLibrary(library);
        if (lib_ >= 32) decode_ = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib_, "ImageDecode"));
    }
    ~PluginDecoder()
    {
        if (lib_ >= 32) FreeLibrary(lib_);
    }
    PluginDecoder(const PluginDecoder&) = delete;
    PluginDecoder& operator=(const PluginDecoder&) = delete;
    IMAGEDECODEPROC get() const { return decode_; }

private:
    HINSTANCE lib_ = 0;
    IMAGEDECODEPROC decode_ = nullptr;
};

// A 61 x 37 colour chart as a PPM (gradients, a few flat patches, one odd
// pixel per row), the source of every picture the tests make.
inline std::string WriteChartPpm(const TempDir& dir, const std::string& name = "chart.ppm")
{
    const int w = 61, h = 37;
    std::string data = "P6\n61 37\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool patch = x > 40 && y > 20;
            data += static_cast<char>(patch ? 200 : x * 4);
            data += static_cast<char>(patch ? 30 : y * 7);
            data += static_cast<char>(x == y ? 255 : (x * y) % 256);
        }
    std::ofstream(dir.path() / name, std::ios::binary) << data;
    return (dir.path() / name).string();
}

// The same chart with an alpha channel (a PAM): opaque on the left, clear
// on the right, graded in between.
inline std::string WriteChartPam(const TempDir& dir)
{
    const int w = 61, h = 37;
    std::string data = "P7\nWIDTH 61\nHEIGHT 37\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            data += static_cast<char>(x * 4);
            data += static_cast<char>(y * 7);
            data += static_cast<char>((x * y) % 256);
            data += static_cast<char>(x < 15 ? 255 : x > 45 ? 0 : (45 - x) * 8);
        }
    std::ofstream(dir.path() / "alpha.pam", std::ios::binary) << data;
    return (dir.path() / "alpha.pam").string();
}

} // namespace decode_test
