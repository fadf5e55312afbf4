// The decoder's whole working storage and the state one call builds up.
#pragma once

#include <cstdint>

#include "viewer/decoders/jpegdec/huffman.h"
#include "viewer/decoders/jpegdec/input.h"
#include "viewer/decoders/jpegdec/jpeg_core.h"
#include "viewer/decoders/jpegdec/kernels.h"

namespace jpegdec {

struct Component {
    int h = 1, v = 1;   // sampling factors
    int quant = 0;      // quantisation table number
    int dcTable = -1;   // pool table numbers, from the scan header
    int acTable = -1;
};

struct Frame {
    bool present = false;
    int width = 0, height = 0;
    int count = 0;  // 1 or 3 components
    Component comp[3];
    Layout layout = kGrey;
    int mcuWidth = 8, mcuHeight = 8;
};

struct Decoder {
    Decoder() = default;
    Decoder(const Decoder&) = delete;  // the pools point into the object
    Decoder& operator=(const Decoder&) = delete;

    Input input;
    HuffTable dcTables[kDcPoolTables];
    HuffTable acTables[kAcPoolTables];
    HuffPool dcPool{dcTables, kDcPoolTables, 0};
    HuffPool acPool{acTables, kAcPoolTables, 0};
    int dcDefined[4];  // first-level table per table number, -1 when undefined
    int acDefined[4];
    std::uint16_t quant[4][64];  // zig-zag order, as stored
    bool quantDefined[4];
    Frame frame;
    long restartInterval = 0;
    int adobeTransform = -1;  // from an Adobe APP14 segment; 0 = R, G, B
    const Kernels* kernels = nullptr;

    alignas(32) std::int16_t coef[6 * 64];  // one MCU's coefficients, zero between uses
    alignas(32) std::int16_t blocks[6 * 64];
    alignas(32) std::uint8_t band[kBandLineBytes * kBandLines];

    void reset();
};

// Decodes the scan whose header has just been read, band by band.
std::int16_t DecodeScan(Decoder& d, const DecodeRequest& request);

} // namespace jpegdec
