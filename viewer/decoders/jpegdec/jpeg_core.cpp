/*
 * Starts each decode from an empty state, then hands over to the parser. Table roots go back to -1
 * as the pools are emptied, because a root kept from the last picture would refer to reused space.
 */
#include "viewer/decoders/jpegdec/jpeg_core.h"

#include "viewer/decoders/jpegdec/decoder.h"
#include "viewer/decoders/jpegdec/markers.h"

namespace jpegdec {

void Decoder::reset()
{
    dcPool.used = 0;
    acPool.used = 0;
    for (int i = 0; i < 4; ++i) {
        dcDefined[i] = acDefined[i] = -1;
        quantDefined[i] = false;
    }
    frame = Frame{};
    restartInterval = 0;
    adobeTransform = -1;
}

Decoder* NewDecoder() { return new Decoder; }
void DeleteDecoder(Decoder* d) { delete d; }

std::int16_t Decode(Decoder& d, const DecodeRequest& request)
{
    d.reset();
    d.kernels = request.kernels ? request.kernels : &FastestKernels();
    d.input.reset(request.read, request.readContext);
    return ParseStream(d, request);
}

} // namespace jpegdec
