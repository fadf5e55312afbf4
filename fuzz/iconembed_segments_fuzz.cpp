// The embedder's segment walk over any bytes: it never reads outside the
// file, a thumbnail it reports lies wholly inside it, and a thumbnail
// segment put right after SOI of a walkable file is found there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "viewer/tools/iconembed/jpeg_segments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file(data, data + size);  // exact size: ASan sees any overread
    iconembed::SegmentWalk w = iconembed::WalkSegments(file);
    if (w.hasApp8 && (w.app8Offset < 2 || w.app8Size < 4 || w.app8Offset + w.app8Size > size)) std::abort();
    if (!w.walkable || size > 60000) return 0;
    const std::uint8_t thumb[] = {0xFF, 0xD8, 0xFF, 0xD9};
    std::vector<std::uint8_t> embedded(file.begin(), file.begin() + 2);
    embedded.insert(embedded.end(), {0xFF, 0xE8, 0x00, 0x06});
    embedded.insert(embedded.end(), thumb, thumb + sizeof thumb);
    embedded.insert(embedded.end(), file.begin() + 2, file.end());
    iconembed::SegmentWalk e = iconembed::WalkSegments(embedded);
    if (!e.walkable || !e.hasApp8 || !e.app8IsThumbnail || e.app8Offset != 2 || e.app8Size != 8) std::abort();
    return 0;
}
