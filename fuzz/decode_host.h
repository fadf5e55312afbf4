// The host side shared by the decoder fuzzers: the input is written to a
// file the decoder opens by its DOS path; the decode goes into a host that
// checks every block against the reported size and reads every byte it is
// handed, so the sanitizers see any read outside the decoder's buffers.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/file.h"
#include "viewer/decoders/decode_contract.h"

namespace fuzzhost {

inline DECODESIZE gSize;
inline unsigned gSum;

inline std::int16_t CheckBlock(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                               std::int16_t lineBytes, BYTE* bits)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > gSize.width || y + h > gSize.height || lineBytes < 3 * w)
        std::abort();
    for (int line = 0; line < h; ++line)
        for (int i = 0; i < 3 * w; ++i) gSum += bits[line * lineBytes + i];
    return 0;
}

// A file of this process in /tmp, by its DOS path (removed at exit); one
// per process: the first call names it.
inline const std::string& InputPath(const char* stem, const char* extension)
{
    static const std::string dos = [&] {
        static std::string host = "/tmp/" + std::string(stem) + "_" + std::to_string(::getpid()) + extension;
        ts::kernel::MapDrive('Z', "/");
        std::atexit([] { std::remove(host.c_str()); });
        std::string path;
        ts::kernel::HostToDosPath(host, path);
        return path;
    }();
    return dos;
}

// Info, then (when that succeeds) the decode of `data` as a file.
template <typename Decode>
int DecodeAsFile(Decode decode, const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::string host;
    ts::kernel::DosToHostPath(path, host);
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    gSize = {};
    if (decode(0, path.c_str(), DECODE_INFO, &gSize) == DEC_OK) {
        if (gSize.width <= 0 || gSize.height <= 0) std::abort();
        decode(0, path.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(&CheckBlock));
    }
    return 0;
}

} // namespace fuzzhost
