// Feeds image pacs made from arbitrary bytes to the Photo CD decoder's reader
// over the access library: info, then decode at each resolution, into a host
// that checks every block against the reported size and reads every byte.
//
// Input: byte 0 the attribute byte (bit 6 set: write the input itself as the
// file instead), bytes 1-3 the file's length, the rest tiled over the file
// from sector 4 on, so that short inputs reach every level and every cut.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "outside/pcdlib/image_pac.h"
#include "platform/kernel/file.h"
#include "viewer/decoders/pcddec/pcd_reader.h"

namespace {

DECODESIZE gSize;
unsigned gSum;

std::int16_t CheckBlock(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits)
{
    if (x != 0 || y < 0 || w != gSize.width || h <= 0 || y + h > gSize.height || lineBytes < 3 * w) std::abort();
    for (int line = 0; line < h; ++line)
        for (int i = 0; i < 3 * w; ++i) gSum += bits[line * lineBytes + i];
    return 0;
}

const std::string& InputPath()
{
    static const std::string dos = [] {
        static std::string host = "/tmp/pcddec_fuzz_" + std::to_string(::getpid()) + ".PCD";
        ts::kernel::MapDrive('Z', "/");
        std::atexit([] { std::remove(host.c_str()); });
        std::string path;
        ts::kernel::HostToDosPath(host, path);
        return path;
    }();
    return dos;
}

std::vector<std::uint8_t> MakeFile(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || (data[0] & 0x40) != 0) return std::vector<std::uint8_t>(data, data + size);
    constexpr std::size_t kWhole = 385 * pcd::kSectorBytes;
    const std::size_t length = ((data[1] << 16) | (data[2] << 8) | data[3]) % (kWhole + 1);
    std::vector<std::uint8_t> file(length, 0);
    const std::size_t header = std::min<std::size_t>(length, 4 * pcd::kSectorBytes);
    for (std::size_t i = 0; i < 7 && pcd::kSignatureOffset + i < length; ++i)
        file[pcd::kSignatureOffset + i] = static_cast<std::uint8_t>(pcd::kSignature[i]);
    if (length > pcd::kAttributeOffset) file[pcd::kAttributeOffset] = data[0];
    const std::uint8_t* body = data + 4;
    const std::size_t bodySize = size - 4;
    if (bodySize > 0)
        for (std::size_t i = header; i < length; ++i) file[i] = body[(i - header) % bodySize];
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = InputPath();
    std::string host;
    ts::kernel::DosToHostPath(path, host);
    const std::vector<std::uint8_t> file = MakeFile(data, size);
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    PcdEntries pcd;
    pcd.open = &PCDopen;
    pcd.setResolution = &PCDsetResolution;
    pcd.getSize = &PCDgetSize;
    pcd.setFormat = &PCDsetFormat;
    pcd.loadImage = &PCDloadImage;
    pcd.close = &PCDclose;
    pcd.freePalette = &PCDfreePalette;
    // 16Base (3072 x 2048) only now and then: it is slow.
    const std::int16_t last = (size > 0 && (data[0] & 0x80) != 0) ? PCD_16BASE : PCD_4BASE;
    for (std::int16_t resolution = PCD_BASE16; resolution <= last; ++resolution) {
        gSize = {};
        if (ReadPhotoCd(pcd, path.c_str(), resolution, DECODE_INFO, &gSize) != DEC_OK) return 0;
        if (gSize.width <= 0 || gSize.height <= 0) std::abort();
        ReadPhotoCd(pcd, path.c_str(), resolution, DECODE_PIXELS, reinterpret_cast<void*>(&CheckBlock));
    }
    return 0;
}
