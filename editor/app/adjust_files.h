// The tone dialogs' parameter files: headerless dumps of what the dialogs
// fill. .adj (levels) and .ad2 (density gradation) hold five 56-byte MAPDATA
// records, little-endian, doubles at the unaligned offsets 4, 12 and 20;
// .map holds five tone tables of 256 bytes.
//
// Readers take the whole file's bytes and fill the caller's records only
// when every record passes its checks, so a short or damaged file never
// reaches the pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/tone_records.h"

namespace tsedit {

constexpr std::size_t kMapDataBytes = 56;
constexpr std::size_t kLevelFileBytes = 5 * kMapDataBytes; // .adj and .ad2
constexpr std::size_t kToneFileBytes = 5 * 256; // .map

void EncodeMapData(const MAPDATA& m, std::uint8_t* out);
MAPDATA DecodeMapData(const std::uint8_t* in);

// A record the tone operations may take: bounds within 0..255 and in order,
// finite doubles, a positive scale. What the dialogs write always passes.
bool RecordValid(const MAPDATA& m);

std::vector<std::uint8_t> EncodeRecords(const MAPDATA (&records)[5]);
// True and the five records replaced when `bytes` is exactly one file whose
// records all pass; false with the records untouched otherwise.
bool DecodeRecords(const std::uint8_t* bytes, std::size_t size, MAPDATA (&records)[5]);
// True and the tables replaced when `bytes` is exactly 1280 bytes.
bool DecodeTables(const std::uint8_t* bytes, std::size_t size, std::uint8_t* tables);

// Files through the platform (DOS paths). Reading takes at most one byte more
// than the file's size, so that a longer file is refused too. Writing
// replaces the file through a temporary beside it: true only when the whole
// file is in place.
bool ReadParamFile(const std::string& path, std::size_t size, std::vector<std::uint8_t>& bytes);
bool WriteParamFile(const std::string& path, const std::uint8_t* bytes, std::size_t size);

} // namespace tsedit
