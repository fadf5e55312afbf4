/*
 * Steps from marker to marker by the stored lengths, without looking into the compressed data, and
 * notes the first APP8 on the way. Only reaching SOS sets walkable; the early returns keep what
 * was found so far, so callers must test walkable before using the offsets.
 */
#include "viewer/tools/iconembed/jpeg_segments.h"

namespace iconembed {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kApp8 = 0xE8;

// Markers without a length: TEM and the restart markers.
bool Standalone(std::uint8_t code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD7); }

} // namespace

SegmentWalk WalkSegments(std::span<const std::uint8_t> file)
{
    SegmentWalk w;
    const std::size_t size = file.size();
    if (size < 4 || file[0] != kMarker || file[1] != kSoi) return w;
    std::size_t pos = 2;
    while (pos + 1 < size) {
        if (file[pos] != kMarker) return w;
        std::uint8_t code = file[pos + 1];
        // Moves one byte only, so the next FF can still start a marker.
        if (code == kMarker) {  // fill byte
            ++pos;
            continue;
        }
        if (code == kSos) {
            w.walkable = true;
            return w;
        }
        if (code == kEoi || code == kSoi) return w;
        if (Standalone(code)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > size) return w;
        const std::size_t length = (std::size_t{file[pos + 2]} << 8) | file[pos + 3];
        // The length counts its own two bytes. The subtraction can't wrap because pos + 4 <= size
        // was checked above.
        if (length < 2 || length > size - pos - 2) return w;
        if (code == kApp8 && !w.hasApp8) {
            w.hasApp8 = true;
            w.app8Offset = pos;
            w.app8Size = length + 2;
            // A length of 4 or more guarantees two payload bytes inside the file.
            w.app8IsThumbnail = length >= 4 && file[pos + 4] == kMarker && file[pos + 5] == kSoi;
        }
        pos += 2 + length;
    }
    return w;
}

} // namespace iconembed
