// Feeds arbitrary bytes to the DIB decoder as a file: info, then decode into a
// host that checks every block against the reported size and reads every
// byte it is handed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/file.h"
#include "viewer/decoders/dibdec/dib_decode.h"

namespace {

DECODESIZE gSize;
unsigned gSum;

std::int16_t CheckBlock(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > gSize.width || y + h > gSize.height || lineBytes < 3 * w)
        std::abort();
    for (int line = 0; line < h; ++line)
        for (int i = 0; i < 3 * w; ++i) gSum += bits[line * lineBytes + i];
    return 0;
}

const std::string& InputPath()
{
    static const std::string dos = [] {
        std::string host = "/tmp/dibdec_fuzz_" + std::to_string(::getpid()) + ".BMP";
        ts::kernel::MapDrive('Z', "/");
        static std::string hostPath = host;
        std::atexit([] { std::remove(hostPath.c_str()); });
        std::string path;
        ts::kernel::HostToDosPath(host, path);
        return path;
    }();
    return dos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = InputPath();
    std::string host;
    ts::kernel::DosToHostPath(path, host);
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    gSize = {};
    if (IMAGEDECODE(0, path.c_str(), DECODE_INFO, &gSize) == DEC_OK) {
        if (gSize.width <= 0 || gSize.height <= 0) std::abort();
        IMAGEDECODE(0, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(&CheckBlock));
    }
    return 0;
}
