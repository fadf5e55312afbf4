// Feeds arbitrary bytes to the readers of the pictures other X clients put
// on the clipboard: as a packed DIB, as a BMP file and as a PNG file. What
// they accept must be a whole picture of the size they report.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/backend/x11_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ts::backend::x11clip;
    const std::vector<std::uint8_t> bytes(data, data + size);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb, dib;
    if (DibToRgb(bytes, w, h, rgb) && rgb.size() != std::size_t(w) * std::size_t(h) * 3) std::abort();
    if (BmpToDib(bytes, dib) && !DibToRgb(dib, w, h, rgb)) std::abort();
    if (DecodePng(bytes, w, h, rgb) && rgb.size() != std::size_t(w) * std::size_t(h) * 3) std::abort();
    return 0;
}
