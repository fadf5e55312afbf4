// The marker parser: walks the stream from SOI, reads the tables and the
// frame, answers info calls at the frame header and decodes the first scan.
#pragma once

#include <cstdint>

#include "viewer/decoders/jpegdec/decoder.h"

namespace jpegdec {

std::int16_t ParseStream(Decoder& d, const DecodeRequest& request);

} // namespace jpegdec
