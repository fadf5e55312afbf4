// Packed DIBs: header checks and pixel access for bitmaps.
#include <cstdlib>

#include "platform/gdi/dib_layout.h"
#include "platform/rc/byte_io.h"
#include "platform/rc/templates.h"

namespace ts::rc {

namespace {
constexpr std::int32_t kMaxDibSide = 32767;
// Also the offset of the colour table, which DibPixel relies on.
constexpr std::uint32_t kInfoHeaderSize = 40;
} // namespace

// Checks the header and works out where the colour table ends and how long a row is. `out` is
// written only on success.
bool ParseDib(ByteSpan data, DibInfo& out, std::string& error)
{
    ByteReader r(data);
    std::uint32_t headerSize = r.u32();
    DibInfo info;
    info.width = static_cast<std::int32_t>(r.u32());
    info.height = static_cast<std::int32_t>(r.u32());
    std::uint16_t planes = r.u16();
    info.bitCount = r.u16();
    info.compression = r.u32();
    r.skip(12);  // image size, resolution
    std::uint32_t used = r.u32();
    r.u32();  // important colours
    if (!r.ok()) {
        error = "bitmap header truncated";
        return false;
    }
    if (headerSize != kInfoHeaderSize) {
        error = "bitmap header is not 40 bytes";
        return false;
    }
    // Widened before taking the absolute value, so the most negative 32-bit height is still
    // representable and then fails the range check.
    const std::int64_t rows = std::llabs(static_cast<long long>(info.height));
    if (info.width <= 0 || info.width > kMaxDibSide || rows == 0 || rows > kMaxDibSide || planes != 1) {
        error = "bitmap size out of range";
        return false;
    }
    const std::uint16_t b = info.bitCount;
    if (b != 1 && b != 4 && b != 8 && b != 24 && b != 32) {
        error = "unsupported bitmap depth";
        return false;
    }
    if (info.compression != 0) {
        error = "compressed bitmaps are not supported";
        return false;
    }
    if (b <= 8) {
        const std::uint32_t max = 1u << b;
        // A count of zero means a full table: 16 entries at 4 bits.
        info.colorCount = used == 0 ? max : used;
        if (info.colorCount > max) {
            error = "bitmap colour table larger than its depth";
            return false;
        }
    } else {
        // Deeper pixels don't index the table, but its entries still lie before the rows and so
        // move bitsOffset.
        info.colorCount = used;
        if (used > 256) {
            error = "bitmap colour table too large";
            return false;
        }
    }
    info.rowStride = static_cast<std::size_t>(ts::dib::RowBytes(static_cast<std::uint64_t>(info.width), b));
    info.bitsOffset = kInfoHeaderSize + 4 * std::size_t{info.colorCount};
    // With 16 colours the rows start at 40 + 64 = 104. Extra bytes after the rows are accepted.
    const std::uint64_t need = info.bitsOffset + static_cast<std::uint64_t>(info.rowStride) * rows;
    if (need > data.size()) {
        error = "bitmap rows truncated";
        return false;
    }
    out = info;
    return true;
}

// Returns 0xRRGGBB with y = 0 as the top row. `info` must come from ParseDib on this same data,
// and x and y must be inside the image; neither is checked.
std::uint32_t DibPixel(ByteSpan data, const DibInfo& info, int x, int y)
{
    const std::int64_t rows = std::llabs(static_cast<long long>(info.height));
    // A positive height means bottom-up storage: with 10 rows, y = 0 reads stored row 9. A
    // negative height stores the top row first.
    const std::int64_t fileRow = info.height > 0 ? rows - 1 - y : y;
    const std::uint8_t* row = data.data() + info.bitsOffset + info.rowStride * fileRow;
    auto fromTable = [&](unsigned index) -> std::uint32_t {
        // A short table leaves some indexes without an entry; those read as black instead of
        // taking pixel bytes for a colour.
        if (index >= info.colorCount) return 0;
        const std::uint8_t* q = data.data() + kInfoHeaderSize + 4 * index;
        return (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
    };
    switch (info.bitCount) {
    case 1: return fromTable((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return fromTable((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    case 8: return fromTable(row[x]);
    default: {
        // Serves 24 and 32 bits with a step of 3 or 4 bytes; the fourth byte is ignored.
        const std::uint8_t* p = row + (info.bitCount / 8) * x;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    }
}

} // namespace ts::rc
