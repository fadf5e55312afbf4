// The Photo CD image pac: where its uncompressed levels lie and how they are
// laid out. What this reader relies on:
//
// - The file is a run of 2,048-byte sectors.
// - Sector 1 (byte 2048) starts with the 7 bytes "PCD_IPI". A file without
//   them is not an image pac.
// - Byte 0x0E02 (sector 1, offset 0x602) holds the picture's attributes; its
//   low two bits say how the stored picture turns for display: 0 as stored,
//   1 a quarter turn anticlockwise, 2 a half turn, 3 a quarter turn clockwise.
//   Pictures are stored landscape (wider than tall); a portrait picture is
//   stored turned and marked 1 or 3.
// - Three levels are stored uncompressed, each from the start of a sector:
//     Base/16   192 x 128 (pixels x lines) at sector 4   (byte 8,192)
//     Base/4    384 x 256                  at sector 23  (byte 47,104)
//     Base      768 x 512                  at sector 96  (byte 196,608)
//   The larger levels (4Base, 16Base) follow as compressed residuals of Base;
//   this reader does not decode them.
// - A level holds one luma plane Y at full resolution and two chroma planes
//   C1, C2 at half resolution in each direction, interleaved by line pairs:
//   for each pair of lines, the top line's Y (w bytes), the bottom line's Y
//   (w bytes), then one line of C1 (w/2 bytes) and one line of C2 (w/2
//   bytes). Lines run top to bottom, pixels left to right, so a level takes
//   w x h x 3/2 bytes.
// - Chroma sample (i, j) sits on luma pixel (2i, 2j); the pixels between two
//   samples take their mean, the last column and line repeat the last sample.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/kernel/types.h"

namespace ts::imaging {
class BoundedReader;
}

namespace pcd {

constexpr std::uint32_t kSectorBytes = 2048;
constexpr std::uint32_t kSignatureOffset = kSectorBytes;
constexpr std::uint32_t kAttributeOffset = 0x0E02;
constexpr char kSignature[] = "PCD_IPI";

struct StoredLevel {
    int width;   // pixels per line as stored
    int height;  // lines as stored
    std::uint32_t firstSector;
};

// Base/16, Base/4 and Base, smallest first.
constexpr StoredLevel kStoredLevels[] = {
    {192, 128, 4},
    {384, 256, 23},
    {768, 512, 96},
};

constexpr std::uint64_t LevelBytes(const StoredLevel& level)
{
    return static_cast<std::uint64_t>(level.width) * level.height * 3 / 2;
}

// How the stored picture turns for display (the attribute's low two bits).
enum class Turn { None = 0, QuarterLeft = 1, Half = 2, QuarterRight = 3 };

// One level's planes as read from the file.
struct LevelPlanes {
    int width = 0;
    int height = 0;
    std::vector<BYTE> y;   // width x height
    std::vector<BYTE> c1;  // width/2 x height/2
    std::vector<BYTE> c2;
};

// The header facts of an open pac.
struct PacHeader {
    Turn turn = Turn::None;
};


// Reads the signature and the attributes; nothing when the file is no image pac.
std::optional<PacHeader> ReadPacHeader(ts::imaging::BoundedReader& file);
// Reads level 0..2 of kStoredLevels; nothing when the file does not hold it
// whole.
std::optional<LevelPlanes> ReadLevel(ts::imaging::BoundedReader& file, int level);

} // namespace pcd
