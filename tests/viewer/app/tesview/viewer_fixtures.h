// Fixtures of the viewer's harness tests: small pictures written as BMP,
// TIFF and JPEG files behind C:, the viewer's window read back, and files
// read back through our decoders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/harness/harness.h"
#include "platform/kernel/file.h"
#include "tests/support/host_tools.h"
#include "viewer/decoders/decode_contract.h"

namespace viewer_test {

using Bytes = std::vector<std::uint8_t>;

// The pattern every fixture holds: each pixel differs from its neighbours.
struct Rgb {
    int r, g, b;
};
inline Rgb PatternAt(int x, int y) { return {(x * 3 + 40) & 255, (y * 7) & 255, (x * 5 + y * 11) & 255}; }
// A smooth picture for JPEG files, where a lossy copy stays close.
inline Rgb SmoothAt(int x, int y) { return {(x * 255) / 320, (y * 255) / 200, 128}; }

using PatternFn = Rgb (*)(int, int);

inline void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, long v)
{
    Put16(b, static_cast<int>(v & 0xFFFF));
    Put16(b, static_cast<int>((v >> 16) & 0xFFFF));
}

inline void WriteHost(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadHost(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 24-bit bottom-up BMP.
inline Bytes Bmp24(int w, int h, PatternFn f)
{
    int stride = (w * 3 + 3) & ~3;
    Bytes b = {'B', 'M'};
    Put32(b, 54L + static_cast<long>(stride) * h);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = f(x, y);
            b.push_back(static_cast<std::uint8_t>(c.b));
            b.push_back(static_cast<std::uint8_t>(c.g));
            b.push_back(static_cast<std::uint8_t>(c.r));
        }
        for (int p = w * 3; p < stride; ++p) b.push_back(0);
    }
    return b;
}

// An uncompressed little-endian RGB TIFF in one strip.
inline Bytes Tiff24(int w, int h, PatternFn f)
{
    Bytes b = {'I', 'I', 42, 0};
    const int entries = 10;
    long ifd = 8, bits = ifd + 2 + entries * 12 + 4, pixels = bits + 6;
    Put32(b, ifd);
    Put16(b, entries);
    auto entry = [&](int tag, int type, long count, long value) {
        Put16(b, tag);
        Put16(b, type);
        Put32(b, count);
        if (type == 3 && count == 1) {
            Put16(b, static_cast<int>(value));
            Put16(b, 0);
        } else {
            Put32(b, value);
        }
    };
    entry(256, 3, 1, w);
    entry(257, 3, 1, h);
    entry(258, 3, 3, bits);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, pixels);
    entry(277, 3, 1, 3);
    entry(278, 3, 1, h);
    entry(279, 4, 1, 3L * w * h);
    entry(284, 3, 1, 1);
    Put32(b, 0);
    for (int i = 0; i < 3; ++i) Put16(b, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = f(x, y);
            b.push_back(static_cast<std::uint8_t>(c.r));
            b.push_back(static_cast<std::uint8_t>(c.g));
            b.push_back(static_cast<std::uint8_t>(c.b));
        }
    return b;
}

inline Bytes Ppm(int w, int h, PatternFn f)
{
    std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    Bytes b(head.begin(), head.end());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = f(x, y);
            b.push_back(static_cast<std::uint8_t>(c.r));
            b.push_back(static_cast<std::uint8_t>(c.g));
            b.push_back(static_cast<std::uint8_t>(c.b));
        }
    return b;
}

using tstest::HaveTool;

// A JPEG made by cjpeg (an independent encoder) from the smooth picture.
inline bool WriteJpeg(const std::filesystem::path& path, int w, int h)
{
    auto ppm = path.parent_path() / "source.ppm";
    WriteHost(ppm, Ppm(w, h, SmoothAt));
    std::string cmd = "cjpeg -quality 95 -outfile '" + path.string() + "' '" + ppm.string() + "' >/dev/null 2>&1";
    bool ok = std::system(cmd.c_str()) == 0;
    std::filesystem::remove(ppm);
    return ok;
}

// A session keeps the C: of the first session of the process (the drive map
// outlives EndSession): each test's session maps C: to its own user root.
inline void MapUserRoot(const ts::harness::Session& s) { ts::kernel::MapDrive('C', s.userRoot()); }

// The viewer window of a session (the first one, or the one with that title).
inline bool ViewerWindow(const ts::harness::Session& s, ts::user::WindowInfo& w, const char* title = nullptr)
{
    return s.FindWindow("imgTesView", w, title);
}

inline std::vector<ts::user::WindowInfo> ViewerWindows(const ts::harness::Session& s)
{
    std::vector<ts::user::WindowInfo> out;
    for (const auto& w : s.Windows())
        if (w.className == "imgTesView" && w.depth == 0) out.push_back(w);
    return out;
}

inline int ClientWidth(const ts::user::WindowInfo& w) { return w.client.right - w.client.left; }
inline int ClientHeight(const ts::user::WindowInfo& w) { return w.client.bottom - w.client.top; }

// The largest channel difference between the client at (x, y) and the
// pattern at (px, py), over a grid of points of a w x h area.
inline int WorstScreenDifference(const ts::harness::Session& s, const ts::user::WindowInfo& win, int w, int h,
                                 PatternFn f, int px = 0, int py = 0, int step = 3)
{
    int worst = 0;
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) {
            COLORREF c = s.Pixel(win.client.left + x, win.client.top + y);
            Rgb e = f(px + x, py + y);
            worst = std::max({worst, std::abs(int(GetRValue(c)) - e.r), std::abs(int(GetGValue(c)) - e.g),
                              std::abs(int(GetBValue(c)) - e.b)});
        }
    return worst;
}

// A picture decoded by one of our decoder libraries, as R,G,B per pixel.
struct Decoded {
    std::int16_t result = -1;
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline thread_local Decoded* decodingInto = nullptr;

inline std::int16_t CollectBlock(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                                 BYTE FAR* bits)
{
    Decoded& d = *decodingInto;
    for (int line = 0; line < h; ++line)
        for (int i = 0; i < w; ++i) {
            if (x + i >= d.width || y + line >= d.height) continue;
            const BYTE* p = bits + static_cast<std::ptrdiff_t>(line) * lineBytes + 3 * i;
            d.pixels[static_cast<std::size_t>(y + line) * d.width + x + i] = {p[2], p[1], p[0]};
        }
    return 0;
}

inline Decoded DecodeWith(const char* library, const std::string& dosPath)
{
    Decoded d;
    HINSTANCE h = LoadLibrary(library);
    if (h < 32) return d;
    auto decode = reinterpret_cast<IMAGEDECODEPROC>(GetProcAddress(h, "ImageDecode"));
    DECODESIZE size{};
    d.result = decode ? decode(0, dosPath.c_str(), DECODE_INFO, &size) : -1;
    if (d.result == 0) {
        d.width = size.width;
        d.height = size.height;
        d.pixels.assign(static_cast<std::size_t>(d.width) * d.height, Rgb{-1, -1, -1});
        decodingInto = &d;
        d.result = decode(0, dosPath.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(&CollectBlock));
        decodingInto = nullptr;
    }
    FreeLibrary(h);
    return d;
}

inline int WorstDifference(const Decoded& d, PatternFn f, int px = 0, int py = 0)
{
    int worst = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            Rgb a = d.at(x, y), e = f(px + x, py + y);
            worst = std::max({worst, std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
        }
    return worst;
}

// The mean channel difference, for lossy formats (dithered depths, JPEG).
inline double MeanDifference(const Decoded& d, PatternFn f, int px = 0, int py = 0)
{
    double sum = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            Rgb a = d.at(x, y), e = f(px + x, py + y);
            sum += std::abs(a.r - e.r) + std::abs(a.g - e.g) + std::abs(a.b - e.b);
        }
    return d.pixels.empty() ? 1e9 : sum / (3.0 * d.pixels.size());
}

// The album's log lines.
inline std::vector<std::string> AlbumLog(const ts::harness::Session& s)
{
    std::vector<std::string> lines;
    std::ifstream in(std::filesystem::path(s.userRoot()) / "ALBUM.LOG");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace viewer_test
