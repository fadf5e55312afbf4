// The WebP encoding core: pulls the whole picture from the host through
// ENCODEGET (libwebp compresses a picture whole) and writes it lossy at a
// quality of 0-100 or lossless.
#pragma once

#include "viewer/encoders/common/byte_sink.h"
#include "viewer/encoders/encode_contract.h"

namespace ts::webpenc {

constexpr int kDefaultQuality = 80;
constexpr int kMaxSide = 16383; // the format's limit

// DEC_OK, DEC_NO_MEMORY, the sink's or ENCODEGET's non-zero result, or
// kEncodeRefused for a picture without pixels, sides beyond the format's or
// a quality outside 0-100.
std::int16_t EncodeWebp(
    const ts::enc::ByteSink& sink, ENCODEGETPROC get, int width, int height, int quality, bool lossless);

} // namespace ts::webpenc
