// Fixtures of the tools' harness tests: a private program directory (the
// suite's modules linked in, its own tesview.ini, so that a test may change
// or lose the settings and libraries), files behind C:, JPEG pictures made by
// an independent encoder, and files read back through our JPEG decoder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/harness/dialog_harness.h"
#include "platform/harness/harness.h"
#include "platform/kernel/text.h"
#include "tests/support/host_tools.h"
#include "tests/support/temp_dir.h"
#include "viewer/decoders/decode_contract.h"

namespace tools_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline void WriteHost(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const fs::path& path)
{
    Bytes b = ReadHost(path);
    return std::string(b.begin(), b.end());
}

inline std::string Sjis(const char* utf8)
{
    std::string out;
    ts::text::Utf8ToSjis(utf8, out);
    return out;
}

// A temporary program directory holding copies of the build's modules and
// of tesview.ini; `leaveOut` names modules to omit. Copies rather than
// links: a module's directory is where its file really lies, and that
// directory is the program directory the programs see.
class ProgramDir {
public:
    explicit ProgramDir(const std::vector<std::string>& leaveOut = {})
    {
        for (const auto& entry : fs::directory_iterator(TS_PROGRAM_DIR)) {
            std::string name = entry.path().filename().string();
            bool omit = false;
            for (const auto& l : leaveOut) omit = omit || name == l;
            bool module = entry.path().extension() == ".so" && name.rfind("lib", 0) != 0;
            if (omit || !(module || name == "tesview.ini")) continue;
            fs::copy_file(entry.path(), path_ / name);
        }
    }

    const fs::path& path() const { return path_; }
    fs::path ini() const { return path_ / "tesview.ini"; }
    // A session keeps the drive map of the one before it; each test's
    // session gets its own C: and P:.
    ts::harness::Options options(int dbcs = 1) const
    {
        ts::kernel::UnmapDrive('C');
        ts::kernel::UnmapDrive('P');
        ts::harness::Options o;
        o.programDir = path_.string();
        o.dbcs = dbcs;
        return o;
    }

private:
    tstest::TempDir dir_{"tools-prog"};
    fs::path path_{dir_.path()};
};

using tstest::HaveTool;

// A smooth picture with a little fixed noise, so that files are not tiny
// and their thumbnails stay small.
inline Bytes NoisyPpm(int w, int h, unsigned seed)
{
    std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    Bytes b(head.begin(), head.end());
    unsigned r = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            r = r * 1103515245u + 12345u;
            int n = static_cast<int>((r >> 16) % 33) - 16;
            int v[3] = {x * 255 / w + n, y * 255 / h - n, 128 + n};
            for (int c : v) b.push_back(static_cast<std::uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c));
        }
    return b;
}

// A JPEG made by cjpeg (an independent encoder).
inline bool WriteJpeg(const fs::path& path, int w, int h, unsigned seed = 1, int quality = 90)
{
    fs::path ppm = path.parent_path() / ("source-" + path.filename().string() + ".ppm");
    WriteHost(ppm, NoisyPpm(w, h, seed));
    std::string cmd = "cjpeg -quality " + std::to_string(quality) + " -outfile '" + path.string() + "' '" +
                      ppm.string() + "' >/dev/null 2>&1";
    bool ok = std::system(cmd.c_str()) == 0;
    fs::remove(ppm);
    return ok;
}

// A picture decoded by our jpegdec, as B,G,R bytes, with the size of the
// mode asked for.
struct Decoded {
    std::int16_t result = -1;
    int width = 0, height = 0;
    Bytes pixels;
};

inline thread_local Decoded* decodingInto = nullptr;

inline std::int16_t CollectBlock(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                                 BYTE FAR* bits)
{
    Decoded& d = *decodingInto;
    for (int line = 0; line < h; ++line)
        for (int i = 0; i < w; ++i) {
            if (x + i >= d.width || y + line >= d.height || x + i < 0 || y + line < 0) continue;
            const BYTE* p = bits + static_cast<std::ptrdiff_t>(line) * lineBytes + 3 * i;
            std::size_t at = (static_cast<std::size_t>(y + line) * d.width + x + i) * 3;
            d.pixels[at] = p[0];
            d.pixels[at + 1] = p[1];
            d.pixels[at + 2] = p[2];
        }
    return 0;
}

// mode 0: the main picture; 2: the thumbnail (or the main picture without one).
inline Decoded DecodeJpeg(const std::string& dosPath, std::int16_t infoMode = DECODE_INFO, bool pixels = true)
{
    Decoded d;
    HINSTANCE h = LoadLibrary("jpegdec.dll");
    if (h < 32) return d;
    auto decode = reinterpret_cast<IMAGEDECODEPROC>(GetProcAddress(h, "ImageDecode"));
    DECODESIZE size{};
    d.result = decode ? decode(0, dosPath.c_str(), infoMode, &size) : -1;
    if (d.result == 0) {
        d.width = size.width;
        d.height = size.height;
        if (pixels) {
            d.pixels.assign(static_cast<std::size_t>(d.width) * d.height * 3, 0);
            decodingInto = &d;
            d.result = decode(0, dosPath.c_str(), static_cast<std::int16_t>(infoMode + 1),
                              reinterpret_cast<void*>(&CollectBlock));
            decodingInto = nullptr;
        }
    }
    FreeLibrary(h);
    return d;
}

// The dialog in front and one of its controls.
inline ts::user::ControlInfo Item(int id)
{
    ts::user::ControlInfo c;
    ts::harness::ReadDialogItem(ts::harness::FrontDialog(), id, c);
    return c;
}

} // namespace tools_test
