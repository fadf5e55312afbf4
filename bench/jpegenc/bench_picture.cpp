/*
 * Supplies pictures to the encoder through plain function callbacks and measures the results.
 * Pictures are held as packed B, G, R with the top line first, and are swapped to and from R, G, B
 * at the PPM boundary. The callbacks carry no context, so the source is a file-wide pointer: Offer
 * must come before the free Get, and StreamingHost::Open before its own Get. One source of each
 * kind can be active at a time, which rules out parallel encodes of different pictures.
 */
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
// Not owned: the picture given to Offer must outlive the encode that reads it.
const Picture* g_picture = nullptr;
} // namespace

namespace {
// The host opened last; it must stay alive and in place while its Get is in use.
StreamingHost* g_stream = nullptr;
} // namespace

// Writes bare pixels without a header, so the reader has to be told width and height, as
// StreamingHost::Open is.
bool WriteBgr(const std::string& path, const Picture& p)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(p.bgr.data(), 1, p.bgr.size(), f) == p.bgr.size();
    // The file is closed even after a short write, because fclose stands first in the test.
    return std::fclose(f) == 0 && ok;
}

// Makes this host the one that Get serves, even when the file can't be opened, so the result has
// to be checked before encoding.
bool StreamingHost::Open(const std::string& path, int width, int height)
{
    file_ = std::fopen(path.c_str(), "rb");
    width_ = width;
    height_ = height;
    g_stream = this;
    return file_ != nullptr;
}

StreamingHost::~StreamingHost()
{
    if (file_)
        std::fclose(file_);
}

// Reads lines y .. y + lines - 1 (the encoder moves strictly downwards).
bool StreamingHost::Band(int y, int lines)
{
    // Blocks side by side in one band ask for the same y, so the file is read once per band. The
    // lines asked for must then be the same too.
    if (y == bandTop_)
        return true;
    // The last band may be short: at height 3000, y = 2992 with 16 lines leaves 8.
    lines = std::min(lines, height_ - y);
    band_.resize(static_cast<std::size_t>(width_) * 3 * lines);
    if (std::fread(band_.data(), 1, band_.size(), file_) != band_.size())
        return false;
    bandTop_ = y;
    bandLines_ = lines;
    return true;
}

std::int16_t StreamingHost::Get(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                                std::uint8_t* bits)
{
    StreamingHost& s = *g_stream;
    // Any nonzero result reports failure to the encoder.
    if (!s.Band(y, h))
        return 111;
    // bandLines_ rather than h, so lines below the picture are left untouched in the caller's
    // buffer.
    for (int line = 0; line < s.bandLines_; ++line)
        std::memcpy(bits + line * lineBytes, &s.band_[(static_cast<std::size_t>(line) * s.width_ + x) * 3],
                    static_cast<std::size_t>(w) * 3);
    return 0;
}

// Accepts binary PPM with 8 bits per colour and no comment lines in the header. out is changed
// only after all pixels have been read.
bool ReadPpm(const std::string& path, Picture& out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0)
        return false;
    // Exactly one whitespace byte parts the header from the pixels; skipping more could eat pixels
    // whose value looks like a space.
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
    // The file is read only if djpeg succeeded, so one left from an earlier call is not taken for
    // this photo.
    if (Run("djpeg -pnm -outfile " + ppm + " '" + photoPath + "'") != 0 || !ReadPpm(ppm, photo))
        return false;
    out.width = width;
    out.height = height;
    out.bgr.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const int tileY = y / photo.height, sy0 = y % photo.height;
        // Odd tiles run backwards, so neighbouring tiles meet on equal pixels and no hard edge
        // appears for the encoder to spend bytes on. Across a photo 1800 wide, x = 1799 and x =
        // 1800 both read column 1799, and x = 3600 reads column 0 again.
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

// Peak signal-to-noise ratio in dB over all colour bytes. If each byte is off by 1, the mean
// square error is 1 and the result is 10 * log10(65025), about 48.1.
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

// Copies the block line by line, nothing beyond the edges (the encoder pads).
std::int16_t Get(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                 std::uint8_t* bits)
{
    const Picture& p = *g_picture;
    // Cuts the block at the bottom edge only; x + w must lie within the picture.
    const int rows = std::min<int>(h, p.height - y);
    for (int line = 0; line < rows; ++line)
        std::memcpy(bits + line * lineBytes, &p.bgr[(static_cast<std::size_t>(y + line) * p.width + x) * 3],
                    static_cast<std::size_t>(w) * 3);
    return 0;
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code. A child that was not started or was ended by
    // a signal gives -1; a command the shell can't find gives its 127.
    return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

// The starting point is arbitrary, so only differences between two calls mean anything.
double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds()
{
    // Counts all threads of the process, so it can grow faster than wall time.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double ChildCpuSeconds()
{
    rusage u{};
    // Covers children that have been waited for. Run waits for its command, so the difference
    // across a call to Run is that command's CPU time.
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

} // namespace jpegbench
