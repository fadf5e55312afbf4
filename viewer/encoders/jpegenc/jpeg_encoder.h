// The JPEG encoding core: baseline JFIF with the example Huffman tables,
// quantisation tables scaled from the base tables, the picture pulled from
// the host through ENCODEGET one MCU row piece (16 pixels wide) at a time.
#pragma once

#include <cstdint>

#include "viewer/encoders/common/byte_sink.h"
#include "viewer/encoders/encode_contract.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"

namespace ts::jpegenc {

struct QuantBases {
    QuantBase luminance = kLuminanceBase;
    QuantBase chrominance = kChrominanceBase;
};

// q = (scale * base + 5) / 10, kept within 1..255 (zig-zag order).
QuantBase ScaleTable(const QuantBase& base, int scale);

// Encodes a width x height picture in `mode` (0-3) at `scale` (1 or more).
// Returns 0; kEncodeRefused for a size below 1, a bad mode or scale; a
// non-zero get result; or the sink's result.
std::int16_t Encode(const enc::ByteSink& sink, ENCODEGETPROC get, int width, int height, int mode, int scale,
                    const QuantBases& bases);

} // namespace ts::jpegenc
