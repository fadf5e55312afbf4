// The orientation a camera recorded in a JPEG file's Exif block (APP1
// "Exif\0\0", then a TIFF header and its first directory, tag 274), as the
// tag numbers it: 1 the stored rows are upright, 2-8 the mirror and quarter
// turns that make them upright. Every read is bounded: a damaged or hostile
// block gives 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tesview {

constexpr int kOrientationAsStored = 1;

// Reads up to `count` bytes at `offset` of the file into `out`; returns how
// many it read (fewer at the end of the file).
using ReadAtProc = std::size_t (*)(void* context, std::uint64_t offset, std::uint8_t* out, std::size_t count);

// Walks the segments from SOI up to the first frame or scan and returns the
// orientation the first Exif block records (1 without one, for a
// file that is no JPEG, and for a value outside 1-8).
int JpegOrientation(ReadAtProc read, void* context);
// The same for a file in memory.
int JpegOrientation(std::span<const std::uint8_t> file);
// The orientation tag of a TIFF block (the bytes after "Exif\0\0"); 1 when
// it has none.
int TiffOrientation(std::span<const std::uint8_t> tiff);

} // namespace tesview
