// Exif blocks for tests: an APP1 segment carrying an orientation, and a
// JPEG file with one put behind its SOI.
#pragma once

#include <cstdint>
#include <vector>

namespace viewer_test {

struct ExifEntry {
    int tag = 274, type = 3;
    long count = 1, value = 1;
};

// The TIFF block of an Exif segment: header, the first directory with the
// entries, no next directory.
inline std::vector<std::uint8_t> ExifTiff(bool bigEndian, const std::vector<ExifEntry>& entries)
{
    std::vector<std::uint8_t> b;
    auto u16 = [&](long v) {
        std::uint8_t hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
        b.push_back(bigEndian ? hi : lo);
        b.push_back(bigEndian ? lo : hi);
    };
    auto u32 = [&](long v) {
        u16(bigEndian ? (v >> 16) & 0xFFFF : v & 0xFFFF);
        u16(bigEndian ? v & 0xFFFF : (v >> 16) & 0xFFFF);
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    u32(8);
    u16(static_cast<long>(entries.size()));
    for (const ExifEntry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == 3) { // a short sits in the first half of the value field
            u16(e.value);
            u16(0);
        } else {
            u32(e.value);
        }
    }
    u32(0);
    return b;
}

// The APP1 segment: marker, length, "Exif\0\0" and the TIFF block.
inline std::vector<std::uint8_t> ExifSegment(const std::vector<std::uint8_t>& tiff)
{
    std::vector<std::uint8_t> s = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    s.insert(s.end(), tiff.begin(), tiff.end());
    std::size_t length = s.size() - 2;
    s[2] = static_cast<std::uint8_t>(length >> 8);
    s[3] = static_cast<std::uint8_t>(length);
    return s;
}

inline std::vector<std::uint8_t> OrientationSegment(int orientation, bool bigEndian = false)
{
    return ExifSegment(ExifTiff(bigEndian, {{274, 3, 1, orientation}}));
}

// The JPEG file with `segment` inserted right after its SOI.
inline std::vector<std::uint8_t> WithSegment(
    const std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& segment)
{
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Where stored pixel (x, y) of a w x h picture goes in the upright picture,
// written out per orientation as the tag defines them.
inline void UprightPoint(int o, int x, int y, int w, int h, int& ux, int& uy)
{
    switch (o) {
    case 2: ux = w - 1 - x, uy = y; break;
    case 3: ux = w - 1 - x, uy = h - 1 - y; break;
    case 4: ux = x, uy = h - 1 - y; break;
    case 5: ux = y, uy = x; break;
    case 6: ux = h - 1 - y, uy = x; break; // turned right: the first line becomes the last column
    case 7: ux = h - 1 - y, uy = w - 1 - x; break;
    case 8: ux = y, uy = w - 1 - x; break; // turned left: the first line becomes the first column
    default: ux = x, uy = y; break;
    }
}

} // namespace viewer_test
