// The entry frame every file-based decoder shares: the mode check, the busy
// check, the open, and the close on every way out.
#pragma once

#include "platform/kernel/file.h"
#include "viewer/decoders/decode_contract.h"

// Reads the open file in the given mode; arg is the DECODESIZE (info modes)
// or the DECODEPUTPROC (decode modes), never null.
using DecodeReaderProc = std::int16_t (*)(HFILE file, std::int16_t mode, void FAR* arg);

// A library's only state between calls: the handle of the file a call is
// reading, HFILE_ERROR while the library is idle.
struct DecoderFileMarker {
    HFILE file = HFILE_ERROR;
};

// DEC_BAD_MODE for a mode above 3 (negative modes pass: only bits 0 and 1
// count) and for a null arg, DEC_BUSY while a call is running (a host
// re-entered from inside DECODEPUT), DEC_OPEN_FAILED when the file cannot be
// opened; else the reader's result, with the file closed and the marker
// reset.
std::int16_t RunDecodeEntry(DecoderFileMarker& marker, LPCSTR path, std::int16_t mode, void FAR* arg,
                            DecodeReaderProc reader);

inline bool WantsPixels(std::int16_t mode) { return (mode & DECODE_PIXELS) != 0; }
