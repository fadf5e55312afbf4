// Screenshots and printed pages as PNG, through libpng's simplified writer:
// colour surfaces go in as they are (their B, G, R rows), indexed ones as a
// palette image, so no pixel is converted one at a time.
#include <png.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/file.h"

namespace ts::gdi {

namespace {

// "shot.png.~png-1234", then "shot.png.~png-1234-1" and on.
std::string ScreenshotTemporaryName(const std::string& targetName, int attempt)
{
    if (attempt >= 100) return {};
    const std::string name = targetName + ".~png-" + std::to_string(::getpid());
    return attempt == 0 ? name : name + "-" + std::to_string(attempt);
}

// The colours of the surface's pixel values 0..2^bits-1, as the screen
// shows them; a 1-bit surface without a palette is black and white.
std::vector<std::uint8_t> Colormap(const Surface& s)
{
    const int entries = 1 << s.bitsPerPixel;
    std::vector<std::uint8_t> map(static_cast<std::size_t>(entries) * 3);
    for (int i = 0; i < entries; ++i) {
        COLORREF c = s.bitsPerPixel == 1 && !s.palette ? (i ? 0xFFFFFF : 0) : ColorOfValue(s, std::uint32_t(i));
        map[size_t(i) * 3] = GetRValue(c);
        map[size_t(i) * 3 + 1] = GetGValue(c);
        map[size_t(i) * 3 + 2] = GetBValue(c);
    }
    return map;
}

// Indices of 4- and 1-bit rows, one a byte (libpng's simplified writer
// takes no packed rows).
std::vector<std::uint8_t> UnpackedIndices(const Surface& s)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    const int bits = s.bitsPerPixel, perByte = 8 / bits, mask = (1 << bits) - 1;
    for (int y = 0; y < s.height; ++y) {
        const std::uint8_t* in = s.row(y);
        std::uint8_t* o = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width);
        for (int x = 0; x < s.width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            o[x] = std::uint8_t((in[x / perByte] >> shift) & mask);
        }
    }
    return out;
}

// What the simplified writer is given for one surface.
struct PngSource {
    png_image image{};
    const void* pixels = nullptr;
    png_int_32 rowStride = 0;
    std::vector<std::uint8_t> colormap, unpacked;
};

bool Describe(const Surface& s, PngSource& src)
{
    if (s.width <= 0 || s.height <= 0) return false;
    src.image.version = PNG_IMAGE_VERSION;
    src.image.width = png_uint_32(s.width);
    src.image.height = png_uint_32(s.height);
    src.image.flags = PNG_IMAGE_FLAG_FAST; // screenshots: quick over small
    if (!s.indexed()) {
        src.image.format = PNG_FORMAT_BGR;
        src.pixels = s.data();
        src.rowStride = s.stride; // in components, which are bytes here
        return true;
    }
    src.colormap = Colormap(s);
    src.image.format = PNG_FORMAT_RGB_COLORMAP;
    src.image.colormap_entries = png_uint_32(src.colormap.size() / 3);
    if (s.bitsPerPixel == 8) {
        src.pixels = s.data();
        src.rowStride = s.stride;
    } else {
        src.unpacked = UnpackedIndices(s);
        src.pixels = src.unpacked.data();
        src.rowStride = s.width;
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Surface& s)
{
    PngSource src;
    if (!Describe(s, src)) return {};
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(src.image, size, 0, src.pixels, src.rowStride, src.colormap.data())) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&src.image, out.data(), &size, 0, src.pixels, src.rowStride, src.colormap.data())) {
        png_image_free(&src.image);
        return {};
    }
    out.resize(size);
    return out;
}

// Screenshots go through the platform's files like every file a user
// names: encoded in memory, written beside the target under a temporary
// name and put in its place, so a failed write leaves the old file as it was
// and a read-only file, a folder or a device is refused.
bool WritePng(const Surface& s, const std::string& hostPath)
{
    const std::vector<std::uint8_t> png = EncodePng(s);
    std::string target, temporary;
    if (png.empty() || !kernel::HostToDosPath(hostPath, target) || kernel::CheckReplaceable(target) != 0) return false;
    const HFILE h = kernel::CreateTemporaryBeside(target, ScreenshotTemporaryName, temporary);
    if (h == HFILE_ERROR) return false;
    const auto n = static_cast<LONG>(png.size());
    const bool written = _hwrite(h, png.data(), n) == n;
    if (_lclose(h) != 0 || !written) {
        kernel::DiscardTemporary(temporary);
        return false;
    }
    return kernel::CommitReplacement(temporary, target) == 0;
}

} // namespace ts::gdi
