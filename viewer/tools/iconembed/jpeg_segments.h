// Walking the segments of a JPEG file from SOI up to SOS, to find the
// thumbnail segment (APP8) the embedder writes right after SOI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace iconembed {

struct SegmentWalk {
    bool walkable = false;       // SOI first, every length inside the file, SOS reached
    bool hasApp8 = false;        // an APP8 segment met before SOS
    bool app8IsThumbnail = false;  // ... whose payload is a JPEG stream (FF D8)
    std::size_t app8Offset = 0;  // where its marker starts
    std::size_t app8Size = 0;    // marker, length and payload
};

// Every length is checked against the bytes given: a length below 2 or past
// the end makes the file not walkable.
SegmentWalk WalkSegments(std::span<const std::uint8_t> file);

} // namespace iconembed
