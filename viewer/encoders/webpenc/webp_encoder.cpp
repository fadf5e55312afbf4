/*
 * Turns a picture fetched from the host into one WebP stream. EncodeWebp checks the arguments, has
 * PullPicture fill a block with the rows from top to bottom, compresses the block in one call and
 * gives the result to the sink once. A failure at any step ends the encode with that step's code.
 */
#include "viewer/encoders/webpenc/webp_encoder.h"

#include <webp/encode.h>

#include <algorithm>

#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/work_block.h"

namespace ts::webpenc {

namespace {

// Pulls the picture in strips of at most 64 KiB into `picture`.
std::int16_t PullPicture(ENCODEGETPROC get, int width, int height, BYTE* picture)
{
    const int lineBytes = 3 * width;
    // A width of 1000 makes 3000 bytes a line and 21 lines a strip, so 50 lines come as 21, 21 and
    // 8.
    const int perStrip = std::max(1, 65500 / lineBytes);
    for (int y = 0; y < height; y += perStrip) {
        const int lines = std::min(perStrip, height - y);
        if (const std::int16_t r =
                get(0, static_cast<std::int16_t>(y), static_cast<std::int16_t>(width), static_cast<std::int16_t>(lines),
                    static_cast<std::int16_t>(lineBytes), picture + static_cast<std::ptrdiff_t>(y) * lineBytes))
            return r;
    }
    return DEC_OK;
}

} // namespace

std::int16_t EncodeWebp(
    const ts::enc::ByteSink& sink, ENCODEGETPROC get, int width, int height, int quality, bool lossless)
{
    if (get == nullptr || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || quality < 0 ||
        quality > 100)
        return ts::enc::kEncodeRefused;
    ts::enc::WorkBlock picture(static_cast<std::size_t>(3) * width * height);
    if (picture.bytes() == nullptr) return DEC_NO_MEMORY;
    if (const std::int16_t r = PullPicture(get, width, height, picture.bytes())) return r;
    std::uint8_t* output = nullptr;
    const std::size_t size = lossless
        ? WebPEncodeLosslessBGR(picture.bytes(), width, height, 3 * width, &output)
        : WebPEncodeBGR(picture.bytes(), width, height, 3 * width, static_cast<float>(quality), &output);
    // libwebp answers size 0 for any failure, and all of them are reported as lack of memory.
    if (size == 0 || output == nullptr) {
        WebPFree(output);
        return DEC_NO_MEMORY;
    }
    // The output belongs to libwebp's allocator, so the sink's result is kept until it is freed.
    const std::int16_t written = sink(output, size);
    WebPFree(output);
    return written;
}

} // namespace ts::webpenc
