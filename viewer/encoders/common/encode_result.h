// Result codes of the encoders beyond the shared ones of the decoder
// contract (DEC_OK, DEC_NO_MEMORY, DEC_DISK_FULL, DEC_OPEN_FAILED).
#pragma once

#include <cstdint>

#include "viewer/decoders/decode_contract.h"

namespace ts::enc {

// A picture or a setting no format procedure can write: a width or height
// below 1, a JPEG mode outside 0-3 or a scale below 1. The host shows the
// "unsupported format" message; no file is created.
constexpr std::int16_t kEncodeRefused = DEC_UNSUPPORTED;

} // namespace ts::enc
