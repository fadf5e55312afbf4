/*
 * Makes repeatable test pictures, serves them to an encoder through a callback, and reads back and
 * measures the results. A test hands a picture to Offer, which resets the one static Host, then
 * runs an encoder whose block requests HostGet answers from that picture and logs. Offer stores a
 * pointer, so the picture must outlive the encode, and failure settings must be made after Offer
 * because it clears them. For outside tools the bytes go to disk, Run starts the tool, and ReadPnm
 * turns its output into the same B, G, R layout for comparison.
 */
#include "encoder_test_support.h"
#include "tests/support/pnm_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace enctest {

Picture Gradient(int width, int height)
{
    Picture p{width, height, std::vector<BYTE>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = p.at(x, y);
            // The ramp runs from 0 to exactly 255 across the width: in a picture 5 wide, x = 1
            // gives 63. A width of 1 would divide by zero, so it gets the middle value.
            const int r = width > 1 ? x * 255 / (width - 1) : 128;
            const int g = height > 1 ? y * 255 / (height - 1) : 128;
            // Swings by at most 40, so blue stays between 88 and 168.
            const int ripple = static_cast<int>(40 * std::sin((x + 2 * y) * 0.2));
            q[0] = static_cast<BYTE>(std::clamp(128 + ripple, 0, 255));
            q[1] = static_cast<BYTE>(g);
            q[2] = static_cast<BYTE>(r);
        }
    return p;
}

Picture Noise(int width, int height, unsigned seed)
{
    Picture p{width, height, std::vector<BYTE>(static_cast<std::size_t>(width) * height * 3)};
    // A state of 0 would stay 0 through every shift and xor below. The + 1 keeps seed 0 from
    // starting there.
    std::uint32_t s = seed * 2654435761u + 1;
    for (BYTE& b : p.bgr) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        b = static_cast<BYTE>(s >> 24);
    }
    return p;
}

Picture Solid(int width, int height, BYTE r, BYTE g, BYTE b)
{
    Picture p{width, height, std::vector<BYTE>(static_cast<std::size_t>(width) * height * 3)};
    for (int i = 0; i < width * height; ++i) {
        p.bgr[i * 3] = b;
        p.bgr[i * 3 + 1] = g;
        p.bgr[i * 3 + 2] = r;
    }
    return p;
}

Host& CurrentHost()
{
    // Lives across tests, so the call log can be read after an encode and stays until the next
    // Offer.
    static Host host;
    return host;
}

void Offer(const Picture& p, Beyond beyond)
{
    CurrentHost() = Host{};
    CurrentHost().picture = &p;
    CurrentHost().beyond = beyond;
}

std::int16_t HostGet(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                     BYTE* bits)
{
    Host& host = CurrentHost();
    const int index = static_cast<int>(host.calls.size());
    // Logged before the failure test, so a failing call counts too: failOnCall = 2 leaves three
    // entries.
    host.calls.push_back({x, y, w, h, lineBytes});
    if (index == host.failOnCall)
        return host.failWith;
    const Picture& p = *host.picture;
    // Seeded by the call number, so blocks get different garbage but a repeated encode gets the
    // same.
    std::uint32_t noise = 0x9E3779B9u * (index + 1);
    for (int line = 0; line < h; ++line) {
        BYTE* out = bits + line * lineBytes;
        for (int col = 0; col < w; ++col) {
            const int px = x + col, py = y + line;
            // Only the right and bottom edges are tested; x and y must not be negative. With
            // Beyond::Untouched the caller's buffer keeps its old bytes there.
            if (px < p.width && py < p.height) {
                const BYTE* in = p.at(px, py);
                out[col * 3] = in[0];
                out[col * 3 + 1] = in[1];
                out[col * 3 + 2] = in[2];
            } else if (host.beyond == Beyond::Garbage) {
                for (int c = 0; c < 3; ++c) {
                    noise = noise * 1664525u + 1013904223u;
                    out[col * 3 + c] = static_cast<BYTE>(noise >> 24);
                }
            }
        }
    }
    return 0;
}

std::vector<BYTE> ReadFile(const std::filesystem::path& p)
{
    // A file that cannot be opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& p, const std::vector<BYTE>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int Run(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // system returns a wait status that has to be unpacked. A command the shell cannot find still
    // exits normally, with 127, and so is not reported as -1.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool ReadPnm(const std::filesystem::path& p, Picture& out)
{
    tstest::PnmPicture pnm;
    // On failure out keeps its former content.
    if (!tstest::ReadPnm(p.string(), pnm)) return false;
    out = Picture{pnm.width, pnm.height, pnm.Bgr()};
    return true;
}

void WritePpm(const std::filesystem::path& p, const Picture& picture)
{
    std::ofstream out(p, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (std::size_t i = 0; i < picture.bgr.size(); i += 3) {
        // PPM wants R, G, B, the reverse of the stored order.
        const char rgb[3] = {static_cast<char>(picture.bgr[i + 2]), static_cast<char>(picture.bgr[i + 1]),
                             static_cast<char>(picture.bgr[i])};
        out.write(rgb, 3);
    }
}

double Psnr(const Picture& a, const Picture& b)
{
    // 0 dB fails any positive minimum, so a size mismatch cannot pass as a good match.
    if (a.bgr.size() != b.bgr.size() || a.bgr.empty())
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.bgr.size(); ++i) {
        const double d = static_cast<double>(a.bgr[i]) - b.bgr[i];
        sum += d * d;
    }
    // Equal pictures would divide by zero below.
    if (sum == 0)
        return 99;
    // If every sample is off by 1, sum equals the sample count and the result is about 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.bgr.size()) / sum);
}

int MaxDifference(const Picture& a, const Picture& b)
{
    // One more than two bytes can differ, so it exceeds every real difference.
    if (a.bgr.size() != b.bgr.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.bgr.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a.bgr[i]) - b.bgr[i]));
    return worst;
}

Picture SharedPhoto(const std::string& name)
{
    const std::filesystem::path source = std::filesystem::path(TS_SHARED_DATA) / "photos" / name;
    // Callers recognise the empty picture by its width of 0.
    if (!std::filesystem::exists(source) || !HaveTool("djpeg"))
        return {};
    // Removed on return; by then the pixels are in p.
    const tstest::TempDir temp("tessera_enc");
    const std::filesystem::path ppm = std::filesystem::path(temp.path()) / "photo.ppm";
    Picture p;
    if (Run("djpeg -pnm -outfile '" + ppm.string() + "' '" + source.string() + "'") != 0 || !ReadPnm(ppm, p))
        return {};
    return p;
}

} // namespace enctest
