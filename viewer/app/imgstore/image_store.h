// The image store ("img.dll"): 24-bit pictures under signed 16-bit handles,
// shared by every task of the session, so that one viewer can hand a region
// of its picture to another by handle.
//
// A picture's pixels are B,G,R lines, the top line first. ImageLock gives the
// address of the top line; lines are ImageLineBytes(width) bytes apart (padded
// to 4 bytes, as DIB rows). The address stays the same for the picture's
// whole life, also across ImageEdit (the block is sized for both
// orientations).
//
// Every entry checks its handle and its rectangle: an unknown handle, a
// rectangle with no pixel inside the picture (Put, Get) or a source region
// that does not lie wholly inside it (Resize) is refused with
// IMAGE_BAD_ARGUMENT, and nothing is read or written outside the picture.
#pragma once

#include <cstdint>

#include "platform/gdi/dib_layout.h"
#include "viewer/decoders/decode_contract.h"

// Bytes from one line of a picture to the next: the rows of a 24-bit DIB.
constexpr std::int32_t ImageLineBytes(std::int32_t width)
{
    return width < 0 ? 0 : static_cast<std::int32_t>(ts::dib::RowBytes(static_cast<std::uint64_t>(width), 24));
}

// Results besides DEC_OK (done) and DEC_NO_MEMORY.
constexpr std::int16_t IMAGE_BAD_ARGUMENT = 1;

// Mirror and rotation types of ImageEdit.
constexpr std::int16_t IMAGE_MIRROR_X = 0;  // left-right
constexpr std::int16_t IMAGE_MIRROR_Y = 1;  // top-bottom
constexpr std::int16_t IMAGE_ROTATE_LEFT = 2;
constexpr std::int16_t IMAGE_ROTATE_RIGHT = 3;

// A new picture of 1..32767 x 1..32767 pixels, cleared to black: its
// handle (0 or above), or -1 when the size is out of range or memory is short.
// Handles are given in turn rather than lowest first, so that a handle kept
// after its picture was freed does not name the next picture made.
using IMAGEINITPROC = std::int16_t (*)(std::int16_t width, std::int16_t height);
// Frees the picture; -1 and unknown handles are ignored (result 1).
using IMAGEQUITPROC = std::int16_t (*)(std::int16_t handle);
// The address of the top line, or null for an unknown handle.
using IMAGELOCKPROC = BYTE FAR* (*)(std::int16_t handle);
using IMAGEUNLOCKPROC = std::int16_t (*)(std::int16_t handle);
// Put stores a block of B,G,R lines (top first, lineBytes apart, at least
// 3 x width); the part outside the picture is dropped. Get copies a block
// out; pixels asked for outside the picture repeat the nearest edge pixel
// (encoders ask for whole blocks past the right and bottom edges). 0 = done.
using IMAGEPUTPROC = std::int16_t (*)(std::int16_t handle, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, std::int16_t lineBytes, BYTE FAR* bits);
using IMAGEGETPROC = IMAGEPUTPROC;
// Mirrors or rotates in place (rotations swap width and height). 0 = done,
// IMAGE_BAD_ARGUMENT for an unknown handle or type, DEC_NO_MEMORY.
using IMAGEEDITPROC = std::int16_t (*)(std::int16_t handle, std::int16_t type);
// Scales the region (x, y, width, height) of the source to targetWidth x
// targetHeight (area averaging where it shrinks, bilinear where it
// enlarges) and delivers the result top-down through `put` under the decoder
// contract. Returns 0, put's first non-zero answer, IMAGE_BAD_ARGUMENT or
// DEC_NO_MEMORY.
using IMAGERESIZEPROC = std::int16_t (*)(std::int16_t source, std::int16_t x, std::int16_t y, std::int16_t width,
                                         std::int16_t height, std::int16_t targetWidth, std::int16_t targetHeight,
                                         DECODEPUTPROC put);
