// Feeds arbitrary bytes to the TIFF decoder as a file: info, then decode into a
// host that checks every block against the reported size and reads every
// byte it is handed. The shared data holds no TIFF files, so an empty corpus
// folder gets a few small ones of every kind the decoder reads.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/decode_host.h"
#include "platform/kernel/file.h"
#include "viewer/decoders/tiffdec/tiff_decode.h"

namespace {

// A TIFF of `bits` (1, 8, 16 or 24) per pixel, 5 x 4, in strips of 3 rows.
std::vector<std::uint8_t> SeedTiff(bool big, int bits)
{
    std::vector<std::uint8_t> b;
    auto u16 = [&](unsigned v) {
        if (big) { b.push_back(std::uint8_t(v >> 8)); b.push_back(std::uint8_t(v)); }
        else { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); }
    };
    auto u32 = [&](std::uint32_t v) {
        if (big) { u16(v >> 16); u16(v & 0xFFFF); } else { u16(v & 0xFFFF); u16(v >> 16); }
    };
    const unsigned width = 5, height = 4, rowBytes = bits == 1 ? 1 : width * bits / 8;
    b.push_back(big ? 'M' : 'I');
    b.push_back(big ? 'M' : 'I');
    u16(42);
    u32(8);
    const unsigned entries = bits == 8 ? 10 : 9;
    const std::uint32_t after = 8 + 2 + 12 * entries + 4;
    const std::uint32_t pixels = after + 6 + 8;  // bits per sample, strip offsets, then pixels
    const std::uint32_t map = pixels + rowBytes * height;
    u16(entries);
    auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
        u16(tag); u16(type); u32(count);
        if (type == 3 && count == 1) { u16(value); u16(0); } else { u32(value); }
    };
    entry(256, 3, 1, width);
    entry(257, 3, 1, height);
    if (bits == 24) entry(258, 3, 3, after); else entry(258, 3, 1, unsigned(bits));
    entry(259, 3, 1, 1);
    entry(262, 3, 1, bits == 8 ? 3 : bits == 24 ? 2 : 1);
    entry(273, 4, 2, after + 6);
    entry(277, 3, 1, bits == 24 ? 3 : 1);
    entry(278, 3, 1, 3);
    entry(284, 3, 1, 1);
    if (bits == 8) entry(320, 3, 768, map);
    u32(0);
    u16(8); u16(8); u16(8);
    u32(pixels);
    u32(pixels + 3 * rowBytes);
    for (unsigned i = 0; i < rowBytes * height; ++i) b.push_back(std::uint8_t(i * 29 + 7));
    if (bits == 8)
        for (unsigned i = 0; i < 768; ++i) u16((i * 97) & 0xFFFF);
    return b;
}

void WriteSeeds(const std::filesystem::path& corpus)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(corpus, ec) || !std::filesystem::is_empty(corpus, ec)) return;
    for (bool big : {false, true})
        for (int bits : {1, 8, 16, 24}) {
            std::vector<std::uint8_t> seed = SeedTiff(big, bits);
            auto path = corpus / ("seed" + std::to_string(bits) + (big ? "mm" : "ii") + ".tif");
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(seed.data(), 1, seed.size(), f);
                std::fclose(f);
            }
        }
}

} // namespace

// The first folder on the command line is the corpus libFuzzer writes to.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-') {
            WriteSeeds((*argv)[i]);
            break;
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzhost::DecodeAsFile(IMAGEDECODE, fuzzhost::InputPath("tiffdec_fuzz", ".TIF"), data, size);
}
