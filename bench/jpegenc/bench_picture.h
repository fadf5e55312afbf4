// Shared pieces of the JPEG encoder's benchmarks: a test picture, a host
// ENCODEGET over it, PPM files, PSNR, and running the peer tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jpegbench {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgr;  // top line first
};

// A PPM file as read: R, G, B samples, top line first. The host callback
// swaps them into B, G, R as it copies, as a host storing RGB would.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};
bool ReadPpmRgb(const std::string& path, RgbPicture& out);
void OfferRgb(const RgbPicture* p);
std::int16_t GetRgb(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                    std::uint8_t* bits);

// A shared photograph decoded by djpeg, tiled (mirrored) up to width x height.
bool PhotoPicture(const std::string& photoPath, int width, int height, Picture& out);
bool ReadPpm(const std::string& path, Picture& out);
bool WritePpm(const std::string& path, const Picture& p);
double Psnr(const Picture& a, const Picture& b);

// The picture the host callback serves.
void Offer(const Picture* p);
std::int16_t Get(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                 std::uint8_t* bits);

int Run(const std::string& command);  // exit status
double Seconds();                      // a monotonic clock
// CPU time (user + system) of this process and of its finished children:
// steadier than wall time on a shared machine.
double CpuSeconds();
double ChildCpuSeconds();

} // namespace jpegbench
