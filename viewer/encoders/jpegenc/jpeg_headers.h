// The marker segments in front of the entropy-coded data.
#pragma once

#include "viewer/encoders/jpegenc/jpeg_output.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"

namespace ts::jpegenc {

// SOI, JFIF APP0, DQT (both tables, also for grey), DRI 0, SOF0, DHT, SOS.
// Returns 0 or the sink's result.
std::int16_t WriteHeaders(OutputBuffer& out, int width, int height, int mode, const QuantBase& luminance,
                          const QuantBase& chrominance);

} // namespace ts::jpegenc
