// The media decoder's pictures: which one stands for a file, and the reader
// that delivers one from the BMP file held in a resource.
#pragma once

#include <cstddef>
#include <string_view>

#include "viewer/decoders/decode_contract.h"

// Resource types of the four pictures, each with resource number 1000.
constexpr WORD kVideoIconType = 1000;  // "avi"
constexpr WORD kSoundIconType = 1001;  // "wav"
constexpr WORD kMidiIconType = 1002;   // "mid"
constexpr WORD kOtherIconType = 1003;  // any other extension, or none
constexpr WORD kIconResourceId = 1000;

// The extension of a file name: the text after the last "." of its last
// component (a dotted directory does not count), empty without one.
std::string_view FileExtension(std::string_view path);
// The resource type of the picture for a file, by its extension compared
// without regard to case.
WORD IconTypeFor(std::string_view path);

// Bytes of the line buffer the picture's strips go through.
constexpr std::int32_t kIconLineBufferBytes = 2048;

// Reads a complete BMP file of 1, 4 or 8 bits per pixel held in memory.
// Mode 2 fills the DECODESIZE `arg`; mode 3 delivers the picture top-down
// to the DECODEPUTPROC `arg` in strips of 2,048 / (3 x width) lines,
// whatever the host answers. 104 when the bytes are not such a file (every
// header value is checked against `size`).
std::int16_t ReadIconBmp(const BYTE* bmp, std::size_t size, std::int16_t mode, void FAR* arg);
