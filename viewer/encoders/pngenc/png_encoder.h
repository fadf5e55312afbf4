// The PNG encoding core: pulls the picture from the host through ENCODEGET
// in strips and writes it through libpng, compressed, row by row, as 8-bit
// grey, an 8-bit palette (the picture's own colours when it has 256 or
// fewer, else a median-cut palette with error diffusion; the picture is
// pulled twice) or 24-bit RGB.
#pragma once

#include "viewer/encoders/common/byte_sink.h"
#include "viewer/encoders/encode_contract.h"

namespace ts::pngenc {

enum class PngKind { Grey, Palette, Rgb };

// DEC_OK, DEC_NO_MEMORY, the sink's or ENCODEGET's non-zero result, or
// kEncodeRefused for a picture without pixels or too wide for the strips.
std::int16_t EncodePng(const ts::enc::ByteSink& sink, ENCODEGETPROC get, int width, int height, PngKind kind);

// Grey of a B,G,R pixel: 0.299 R + 0.587 G + 0.114 B, rounded.
inline std::uint8_t GreyOf(const std::uint8_t* bgr)
{
    return static_cast<std::uint8_t>((299u * bgr[2] + 587u * bgr[1] + 114u * bgr[0] + 500u) / 1000u);
}

} // namespace ts::pngenc
