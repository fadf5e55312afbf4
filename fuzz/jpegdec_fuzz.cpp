// Feeds arbitrary bytes to the JPEG decoder in every mode, read in pieces of
// varying size, checks each band against the reported size, and decodes
// twice (vector and portable routines) to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "viewer/decoders/jpegdec/jpeg_core.h"
#include "viewer/decoders/jpegdec/kernels.h"

namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size, pos, piece;
};

// Returns the smallest of what remains, one piece and the amount asked for, so the decoder meets
// short reads. At the end of the data it returns 0; a piece of 0 would look the same, so piece
// must be at least 1.
long Read(void* context, std::uint8_t* dst, long size)
{
    auto* s = static_cast<Source*>(context);
    std::size_t n = s->size - s->pos;
    if (n > s->piece) n = s->piece;
    if (n > static_cast<std::size_t>(size)) n = static_cast<std::size_t>(size);
    std::memcpy(dst, s->data + s->pos, n);
    s->pos += n;
    return static_cast<long>(n);
}

struct Sink {
    DECODESIZE size;
    std::vector<std::uint8_t> bytes;
    int bands = 0;
};

std::int16_t Put(void* context, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                 std::uint8_t* bits)
{
    auto* s = static_cast<Sink*>(context);
    if (w < 1 || w > 640 || h < 1 || h > 16 || lineBytes != 1920 || x < 0 || y < 0 || x + w > s->size.width ||
        y + h > s->size.height)
        std::abort();
    // Only the w * 3 pixel bytes of each line are kept, so padding up to 1,920 cannot upset the
    // later comparison.
    for (int j = 0; j < h; ++j) s->bytes.insert(s->bytes.end(), bits + j * lineBytes, bits + j * lineBytes + w * 3);
    // Enough to see the whole first bands of a huge picture; keeps runs short.
    return ++s->bands >= 8 ? 100 : 0;
}

// Every call reads from position 0 again. The info run fills sink.size, which Put checks against,
// so it must precede the pixel run.
std::int16_t Run(jpegdec::Decoder& d, const std::uint8_t* data, std::size_t size, std::size_t piece, std::int16_t mode,
                 const jpegdec::Kernels* kernels, Sink& sink)
{
    Source src{data, size, 0, piece};
    jpegdec::DecodeRequest rq;
    rq.read = Read;
    rq.readContext = &src;
    rq.mode = mode;
    rq.kernels = kernels;
    if (mode & DECODE_PIXELS) {
        rq.put = Put;
        rq.putContext = &sink;
    } else {
        rq.size = &sink.size;
    }
    return jpegdec::Decode(d, rq);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static jpegdec::Decoder* d = jpegdec::NewDecoder();
    // Ranges from 1 to 4096: a last byte of 100 gives 1 + 9700 % 4096 = 1509, and the second
    // decode then uses 1 + 1509 / 3 = 504.
    std::size_t piece = size ? 1 + data[size - 1] * 97 % 4096 : 1;
    for (std::int16_t thumb : {std::int16_t{0}, DECODE_THUMB_INFO}) {
        Sink fast;
        if (Run(*d, data, size, piece, thumb, nullptr, fast) != 0) continue;
        if (fast.size.width < 1 || fast.size.height < 1) std::abort();
        // Copied after the info run but before any pixels, so both decodes start with the same
        // size and no bytes.
        Sink table = fast;
        std::int16_t a = Run(*d, data, size, piece, static_cast<std::int16_t>(thumb | DECODE_PIXELS), nullptr, fast);
        std::int16_t b = Run(*d, data, size, 1 + piece / 3, static_cast<std::int16_t>(thumb | DECODE_PIXELS),
                             &jpegdec::PortableKernels(), table);
        if (a != b || fast.bytes != table.bytes) std::abort();
    }
    return 0;
}
