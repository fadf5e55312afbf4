// The picture tesconv decodes into, for the encoders that do not pull from
// the top down: 24-bit B,G,R lines, top line first.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/decoders/decode_contract.h"

struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<BYTE> bgr;  // 3 x width bytes a line

    std::size_t lineBytes() const { return 3 * static_cast<std::size_t>(width); }
};

// Decodes `dosPath` with `decoder` into `picture`, sized by the info call.
// Returns the decoder's result (8 when the picture itself cannot be had).
std::int16_t DecodePicture(IMAGEDECODEPROC decoder, const char* dosPath, Picture& picture);

// ENCODEGET over the picture last offered (null: none); blocks beyond its
// edges are left as they are (the encoders repeat the edge pixels
// themselves).
void OfferPicture(const Picture* picture);
std::int16_t GetFromPicture(
    std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits);
