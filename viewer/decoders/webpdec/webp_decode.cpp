// Reads WebP files (lossy, lossless, with alpha; of an animation its first
// frame on the full canvas) through libwebp and delivers them top line first
// in 24-bit strips. The file is read into memory and decoded whole; pixels
// with alpha are laid over white. A file cut short delivers the rows it held
// and black for the rest.
#include "viewer/decoders/webpdec/webp_decode.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>

#include "common/imaging/bounded_reader.h"
#include "viewer/decoders/common/decode_entry.h"
#include "viewer/decoders/common/picture_block.h"
#include "viewer/decoders/common/picture_limits.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/common/strip_delivery.h"

namespace {

DecoderFileMarker gWebpFile;

// Larger files than this are refused rather than read into memory.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

struct Decoded {
    const BYTE* bgra = nullptr; // width x height B,G,R,A, rows 4 x width apart
    int validRows = 0; // rows the file held
};

// Still pictures through the incremental decoder, so a truncated file keeps
// the rows it held.
bool DecodeStill(const BYTE* data, std::size_t size, int w, int h, BYTE* out, Decoded& decoded)
{
    WebPDecBuffer buffer;
    if (!WebPInitDecBuffer(&buffer)) return false;
    buffer.colorspace = MODE_BGRA;
    buffer.is_external_memory = 1;
    buffer.u.RGBA.rgba = out;
    buffer.u.RGBA.stride = 4 * w;
    buffer.u.RGBA.size = static_cast<std::size_t>(4) * w * h;
    WebPIDecoder* idec = WebPINewDecoder(&buffer);
    if (idec == nullptr) return false;
    const VP8StatusCode status = WebPIUpdate(idec, data, size);
    int lastY = 0;
    WebPIDecGetRGB(idec, &lastY, nullptr, nullptr, nullptr);
    WebPIDelete(idec);
    WebPFreeDecBuffer(&buffer);
    decoded.bgra = out;
    decoded.validRows = status == VP8_STATUS_OK ? h : std::clamp(lastY, 0, h);
    return status == VP8_STATUS_OK || status == VP8_STATUS_SUSPENDED;
}

// The first frame of an animation, composed on its canvas.
bool DecodeFirstFrame(const BYTE* data, std::size_t size, int w, int h, BYTE* out, Decoded& decoded)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData input{data, size};
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&input, &options);
    if (dec == nullptr) return false;
    WebPAnimInfo info;
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    const bool ok = WebPAnimDecoderGetInfo(dec, &info) && static_cast<int>(info.canvas_width) == w &&
        static_cast<int>(info.canvas_height) == h && WebPAnimDecoderGetNext(dec, &frame, &timestamp);
    if (ok) std::memcpy(out, frame, static_cast<std::size_t>(4) * w * h);
    WebPAnimDecoderDelete(dec);
    decoded.bgra = out;
    decoded.validRows = ok ? h : 0;
    return ok;
}

void RowToBgr(const BYTE* in, int width, BYTE* out)
{
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned a = in[3];
        for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>((in[c] * a + 255u * (255u - a) + 127u) / 255u);
    }
}

std::int16_t Deliver(const Decoded& picture, int w, int h, DECODEPUTPROC put)
{
    StripBlock block;
    if (!block.allocate()) return DEC_NO_MEMORY;
    const std::int32_t lineBytes = 3 * w;
    BYTE* lines = block.data();
    return DeliverStrips(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), kStripBlockBytes / lineBytes,
        lines, put, [&](std::int32_t y, std::int32_t n) {
            for (std::int32_t i = 0; i < n; ++i) {
                BYTE* line = lines + i * lineBytes;
                if (y + i < picture.validRows)
                    RowToBgr(picture.bgra + static_cast<std::size_t>(4) * w * (y + i), w, line);
                else
                    std::memset(line, 0, static_cast<std::size_t>(lineBytes));
            }
        });
}

std::int16_t ReadWebp(HFILE handle, std::int16_t mode, void FAR* arg)
{
    ts::imaging::FileSource source(handle);
    ts::imaging::BoundedReader file(source);
    if (file.size() > kMaxFileBytes) return DEC_NO_MEMORY;
    const std::size_t size = static_cast<std::size_t>(file.size());
    PictureBlock bytes(size);
    if (size < 12 || bytes.data() == nullptr) return size < 12 ? DEC_BAD_MARKER : DEC_NO_MEMORY;
    file.readAt(0, bytes.data(), size);
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WEBP", 4) != 0)
        return DEC_BAD_MARKER;
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), size, &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) return DEC_EARLY_END;
    if (status != VP8_STATUS_OK) return status == VP8_STATUS_UNSUPPORTED_FEATURE ? DEC_UNSUPPORTED : DEC_BAD_MARKER;
    const int w = features.width, h = features.height;
    if (!SideFits(w) || !SideFits(h)) return DEC_UNSUPPORTED;
    if (!LineBytesFit(w)) return DEC_LINE_TOO_LONG;
    if (!PlausibleForFile(w, h, static_cast<std::int64_t>(size))) return DEC_NO_MEMORY;
    if (!WantsPixels(mode)) {
        auto* out = static_cast<DECODESIZE*>(arg);
        out->width = static_cast<std::int16_t>(w);
        out->height = static_cast<std::int16_t>(h);
        return DEC_OK;
    }
    PictureBlock picture(static_cast<std::uint64_t>(4) * w * h);
    if (picture.data() == nullptr) return DEC_NO_MEMORY;
    Decoded decoded;
    const bool ok = features.has_animation ? DecodeFirstFrame(bytes.data(), size, w, h, picture.data(), decoded)
                                           : DecodeStill(bytes.data(), size, w, h, picture.data(), decoded);
    if (!ok && decoded.validRows == 0) return DEC_EARLY_END;
    return Deliver(decoded, w, h, reinterpret_cast<DECODEPUTPROC>(arg));
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gWebpFile, path, mode, arg, ReadWebp);
}

int WEP(int) { return 1; }
