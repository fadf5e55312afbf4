// The JPEG decoder's core, callable without the module frame: tests, the
// bench and the module entry all decode through Decode().
//
// Bytes come from a read procedure, bands go to a put procedure; both carry a
// context pointer. The working storage is one Decoder object (about 85 KB)
// that the caller owns and reuses: nothing is allocated while decoding.
#pragma once

#include <cstdint>

#include "viewer/decoders/decode_contract.h"

namespace jpegdec {

// Copies up to `size` bytes into dst; returns the count, 0 at the end of the
// file, negative on a read error (treated as the end).
using ReadProc = long (*)(void* context, std::uint8_t* dst, long size);

// Receives one band, as DECODEPUT does.
using PutProc = std::int16_t (*)(void* context, std::int16_t x, std::int16_t y, std::int16_t width,
                                 std::int16_t height, std::int16_t lineBytes, std::uint8_t* bits);

struct Kernels;
struct Decoder;

Decoder* NewDecoder();
void DeleteDecoder(Decoder* d);

struct DecodeRequest {
    ReadProc read = nullptr;
    void* readContext = nullptr;
    std::int16_t mode = 0;           // 0-3; the caller has checked the range
    DECODESIZE* size = nullptr;      // info modes
    PutProc put = nullptr;           // decode modes
    void* putContext = nullptr;
    const Kernels* kernels = nullptr;  // null: the fastest this processor runs
};

// Returns the decoder's result code (DEC_OK, DEC_EARLY_END, DEC_BAD_MARKER,
// DEC_UNSUPPORTED, DEC_TOO_MANY_TABLES, or the put procedure's non-zero
// result).
std::int16_t Decode(Decoder& d, const DecodeRequest& request);

} // namespace jpegdec
