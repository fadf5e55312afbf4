#include "bench_picture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

namespace jpegbench {

namespace {
const Picture* g_picture = nullptr;
const RgbPicture* g_rgb = nullptr;
} // namespace

bool ReadPpmRgb(const std::string& path, RgbPicture& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    int w = 0, h = 0, maxval = 0;
    const bool ok = std::fscanf(f, "P6 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255 && w > 0 && h > 0 &&
                    std::fgetc(f) != EOF;
    if (ok) {
        out.width = w;
        out.height = h;
        out.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    }
    const bool read = ok && std::fread(out.rgb.data(), 1, out.rgb.size(), f) == out.rgb.size();
    std::fclose(f);
    return read;
}

void OfferRgb(const RgbPicture* p) { g_rgb = p; }

std::int16_t GetRgb(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                    std::uint8_t* bits)
{
    const RgbPicture& p = *g_rgb;
    const int rows = std::min<int>(h, p.height - y);
    for (int line = 0; line < rows; ++line) {
        const std::uint8_t* in = &p.rgb[(static_cast<std::size_t>(y + line) * p.width + x) * 3];
        std::uint8_t* out = bits + line * lineBytes;
        for (int i = 0; i < w; ++i, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return 0;
}

bool ReadPpm(const std::string& path, Picture& out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0)
        return false;
    in.get();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in)
        return false;
    out.width = w;
    out.height = h;
    out.bgr.resize(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        out.bgr[i] = rgb[i + 2];
        out.bgr[i + 1] = rgb[i + 1];
        out.bgr[i + 2] = rgb[i];
    }
    return true;
}

bool WritePpm(const std::string& path, const Picture& p)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    std::vector<std::uint8_t> rgb(p.bgr.size());
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = p.bgr[i + 2];
        rgb[i + 1] = p.bgr[i + 1];
        rgb[i + 2] = p.bgr[i];
    }
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

bool PhotoPicture(const std::string& photoPath, int width, int height, Picture& out)
{
    const std::string ppm = "/tmp/tessera_jpegbench_photo.ppm";
    Picture photo;
    if (Run("djpeg -pnm -outfile " + ppm + " '" + photoPath + "'") != 0 || !ReadPpm(ppm, photo))
        return false;
    out.width = width;
    out.height = height;
    out.bgr.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const int tileY = y / photo.height, sy0 = y % photo.height;
        const int sy = (tileY & 1) ? photo.height - 1 - sy0 : sy0;
        for (int x = 0; x < width; ++x) {
            const int tileX = x / photo.width, sx0 = x % photo.width;
            const int sx = (tileX & 1) ? photo.width - 1 - sx0 : sx0;
            std::memcpy(&out.bgr[(static_cast<std::size_t>(y) * width + x) * 3],
                        &photo.bgr[(static_cast<std::size_t>(sy) * photo.width + sx) * 3], 3);
        }
    }
    return true;
}

double Psnr(const Picture& a, const Picture& b)
{
    if (a.bgr.size() != b.bgr.size() || a.bgr.empty())
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.bgr.size(); ++i) {
        const double d = static_cast<double>(a.bgr[i]) - b.bgr[i];
        sum += d * d;
    }
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.bgr.size()) / sum);
}

void Offer(const Picture* p) { g_picture = p; }

// Copies the block, repeating nothing beyond the edges (the encoder pads).
std::int16_t Get(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                 std::uint8_t* bits)
{
    const Picture& p = *g_picture;
    const int rows = std::min<int>(h, p.height - y);
    for (int line = 0; line < rows; ++line)
        std::memcpy(bits + line * lineBytes, &p.bgr[(static_cast<std::size_t>(y + line) * p.width + x) * 3],
                    static_cast<std::size_t>(w) * 3);
    return 0;
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double ChildCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

} // namespace jpegbench
