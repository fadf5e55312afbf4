// The viewer's Exif orientation reader over any bytes: it never reads
// outside them, always answers 1-8, and the same bytes read as a JPEG
// file, as an Exif block behind SOI and as a bare TIFF block agree with
// what each holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "viewer/app/tesview/exif_orientation.h"

namespace {

void CheckRange(int o)
{
    if (o < 1 || o > 8) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file(data, data + size); // exact size: ASan sees any overread
    CheckRange(tesview::JpegOrientation(file));
    int bare = tesview::TiffOrientation(file);
    CheckRange(bare);
    // The bytes as the TIFF block of an Exif segment right after SOI: the
    // walk finds it and reads the same orientation.
    if (size > 65000) return 0;
    std::size_t length = size + 8;
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(length), 'E', 'x', 'i', 'f', 0, 0};
    jpeg.insert(jpeg.end(), file.begin(), file.end());
    if (tesview::JpegOrientation(jpeg) != bare) std::abort();
    return 0;
}
