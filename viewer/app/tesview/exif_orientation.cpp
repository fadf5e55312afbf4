/*
 * Finds a picture's orientation by walking JPEG segments through a read callback and parsing the
 * first Exif block as TIFF. The overload for memory wraps its bytes in Memory and takes the same
 * walk through ReadMemory. TiffOrientation reads through TiffCursor, whose failure flag stays set,
 * so one check can cover several reads. Without a usable value the result is kOrientationAsStored.
 */
#include "viewer/app/tesview/exif_orientation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tesview {
namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kShortType = 3;
constexpr int kMaxSegments = 256; // a file with more before its frame is no photo

// Reads TIFF values inside a block, in its byte order; a read past the end
// gives ok() == false and zeros.
class TiffCursor {
public:
    explicit TiffCursor(std::span<const std::uint8_t> block) : block_(block) {}
    bool setOrder()
    {
        if (block_.size() < 8) return false;
        if (block_[0] == 'I' && block_[1] == 'I')
            bigEndian_ = false;
        else if (block_[0] == 'M' && block_[1] == 'M')
            bigEndian_ = true;
        else
            return false;
        // The 42 is read in the order just chosen, so a block whose mark contradicts its data is
        // refused.
        return u16(2) == 42;
    }
    bool ok() const { return ok_; }
    std::uint16_t u16(std::uint64_t at)
    {
        if (!holds(at, 2)) return 0;
        std::uint16_t a = block_[at], b = block_[at + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
    }
    std::uint32_t u32(std::uint64_t at)
    {
        // The first half is the high one only in "MM" order: 00 00 00 08 there and 08 00 00 00 in
        // "II" order both give 8.
        std::uint32_t a = u16(at), b = u16(at + 2);
        return bigEndian_ ? (a << 16) | b : (b << 16) | a;
    }

private:
    bool holds(std::uint64_t at, std::uint64_t bytes)
    {
        // Subtracting from the size, after at is known to be within it, avoids a sum that could
        // wrap. Once false, ok_ stays false.
        ok_ = ok_ && at <= block_.size() && bytes <= block_.size() - at;
        return ok_;
    }
    std::span<const std::uint8_t> block_;
    bool bigEndian_ = false;
    bool ok_ = true;
};

int Usable(int value) { return value >= 1 && value <= 8 ? value : kOrientationAsStored; }

struct Memory {
    std::span<const std::uint8_t> bytes;
};

std::size_t ReadMemory(void* context, std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    auto& m = *static_cast<Memory*>(context);
    if (count == 0 || offset >= m.bytes.size()) return 0;
    std::size_t n = std::min<std::uint64_t>(count, m.bytes.size() - offset);
    std::memcpy(out, m.bytes.data() + offset, n);
    return n;
}

bool IsExifBlock(const std::vector<std::uint8_t>& segment)
{
    static const std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    return segment.size() >= 6 && std::memcmp(segment.data(), kExif, 6) == 0;
}

} // namespace

int TiffOrientation(std::span<const std::uint8_t> tiff)
{
    TiffCursor t(tiff);
    if (!t.setOrder()) return kOrientationAsStored;
    std::uint32_t directory = t.u32(4);
    std::uint16_t entries = t.u16(directory);
    for (std::uint32_t i = 0; i < entries && t.ok(); ++i) {
        // A directory is a 2-byte count and then 12-byte entries: with directory 8, entry 2 is at
        // 8 + 2 + 24 = 34. The ull constants make the sum 64 bits wide, so a huge directory offset
        // cannot wrap back into the block.
        std::uint64_t entry = directory + 2ull + 12ull * i;
        if (t.u16(entry) != kOrientationTag) continue;
        if (t.u16(entry + 2) != kShortType || t.u32(entry + 4) != 1) return kOrientationAsStored;
        // A SHORT sits in the first two bytes of the 4-byte value field in either byte order, so
        // it is read as u16, not u32.
        std::uint16_t value = t.u16(entry + 8);
        return t.ok() ? Usable(value) : kOrientationAsStored;
    }
    return kOrientationAsStored;
}

int JpegOrientation(ReadAtProc read, void* context)
{
    std::uint8_t head[4];
    if (read(context, 0, head, 2) != 2 || head[0] != 0xFF || head[1] != 0xD8) return kOrientationAsStored;
    std::uint64_t at = 2;
    // Fill bytes use up turns of this limit too, since each one goes round the loop.
    for (int i = 0; i < kMaxSegments; ++i) {
        if (read(context, at, head, 4) != 4 || head[0] != 0xFF) return kOrientationAsStored;
        std::uint8_t marker = head[1];
        if (marker == 0xFF) { // a fill byte before the marker
            ++at;
            continue;
        }
        // Frames, scans and the end come after every Exif block.
        if (marker == 0xDA || marker == 0xD9 ||
            (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC))
            return kOrientationAsStored;
        // The length is big-endian and counts its own two bytes but not the marker: 00 10 is 16,
        // so 14 bytes of data follow and the next segment is 18 bytes on.
        std::size_t length = (std::size_t{head[2]} << 8) | head[3];
        if (length < 2) return kOrientationAsStored;
        if (marker == 0xE1 && length > 2) {
            std::vector<std::uint8_t> segment(length - 2);
            if (read(context, at + 4, segment.data(), segment.size()) != segment.size()) return kOrientationAsStored;
            // An APP1 segment without the Exif signature is passed over; the first one with it
            // decides, even if it has no orientation tag.
            if (IsExifBlock(segment)) return TiffOrientation(std::span(segment).subspan(6));
        }
        at += 2 + length;
    }
    return kOrientationAsStored;
}

int JpegOrientation(std::span<const std::uint8_t> file)
{
    Memory m{file};
    return JpegOrientation(ReadMemory, &m);
}

} // namespace tesview
