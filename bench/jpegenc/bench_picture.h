// Shared pieces of the JPEG encoder's benchmarks: a test picture, a host
// ENCODEGET over it, PPM files, PSNR, and running the peer tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace jpegbench {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgr;  // top line first
};

// A host that streams a raw B, G, R file (the pixel order of the encoder
// contract, as the viewer's image store keeps pictures) as the encoder asks
// for it: one band of lines, read when the encoder moves down, the way
// cjpeg streams its PPM input.
bool WriteBgr(const std::string& path, const Picture& p);
class StreamingHost {
public:
    bool Open(const std::string& path, int width, int height);
    ~StreamingHost();
    int width() const { return width_; }
    int height() const { return height_; }
    static std::int16_t Get(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                            std::uint8_t* bits);

private:
    bool Band(int y, int lines);
    std::FILE* file_ = nullptr;
    int width_ = 0, height_ = 0;
    int bandTop_ = -1, bandLines_ = 0;
    std::vector<std::uint8_t> band_;
};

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
