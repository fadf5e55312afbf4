/*
 * Holds a picture decoded whole, so that an encoder can read its blocks in any order and more than
 * once. DecodePicture sizes the picture from the info call, then PutBlock fills it during the
 * pixel call; OfferPicture makes it the source for GetFromPicture. The callbacks reach their
 * picture through file-level pointers, so one decode and one offer are current at a time, and an
 * offered picture must outlive the pulls.
 */
#include "tools/tesconv/picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The picture the running decode fills; one decode at a time.
Picture* gTarget = nullptr;
const Picture* gOffered = nullptr;

// Copies a block into the picture, clipped to it: blocks come from a
// plug-in, and the picture's bounds are the host's to keep.
std::int16_t PutBlock(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::int16_t lineBytes,
                      BYTE FAR* bits)
{
    Picture& p = *gTarget;
    if (bits == nullptr || width <= 0 || height <= 0 || lineBytes < 3 * width)
        return 0;
    const std::int32_t x0 = std::max<std::int32_t>(x, 0), x1 = std::min<std::int32_t>(x + width, p.width);
    const std::int32_t y0 = std::max<std::int32_t>(y, 0), y1 = std::min<std::int32_t>(y + height, p.height);
    for (std::int32_t line = y0; line < y1; ++line) {
        // The source skips what was clipped: a block at x = -2, 8 wide, gives x0 = 0 and x1 = 6,
        // so 18 bytes are copied from byte 6 of its line.
        const BYTE* src = bits + static_cast<std::ptrdiff_t>(line - y) * lineBytes + 3 * (x0 - x);
        if (x1 > x0)
            std::memcpy(&p.bgr[line * p.lineBytes() + 3 * static_cast<std::size_t>(x0)], src, 3 * std::size_t(x1 - x0));
    }
    return 0;
}

} // namespace

std::int16_t DecodePicture(IMAGEDECODEPROC decoder, const char* dosPath, Picture& picture)
{
    DECODESIZE size{};
    if (std::int16_t r = decoder(0, dosPath, DECODE_INFO, &size))
        return r;
    if (size.width <= 0 || size.height <= 0)
        return DEC_UNSUPPORTED;
    picture.width = size.width;
    picture.height = size.height;
    try {
        // Zeroed so that areas the decoder never delivers stay black.
        picture.bgr.assign(picture.lineBytes() * static_cast<std::size_t>(picture.height), 0);
    } catch (const std::bad_alloc&) {
        return DEC_NO_MEMORY;
    }
    gTarget = &picture;
    std::int16_t r = decoder(0, dosPath, DECODE_PIXELS, reinterpret_cast<void FAR*>(&PutBlock));
    gTarget = nullptr;
    return r;
}

void OfferPicture(const Picture* picture) { gOffered = picture; }

std::int16_t GetFromPicture(
    std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits)
{
    const Picture& p = *gOffered;
    // Near the right edge fewer columns are copied: w = 16 at x = 90 of a 100-pixel line gives 10.
    const int columns = std::max(0, std::min<int>(w, p.width - x));
    for (int line = 0; line < h && y + line < p.height; ++line)
        std::copy_n(&p.bgr[(static_cast<std::size_t>(y + line) * p.width + x) * 3], 3 * columns,
            bits + static_cast<std::ptrdiff_t>(line) * lineBytes);
    return 0;
}
