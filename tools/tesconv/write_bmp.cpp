// A 24-bit DIB file with a 40-byte information header, rows bottom-up and
// padded to 4 bytes.
#include <algorithm>
#include <vector>

#include "platform/gdi/dib_layout.h"
#include "tools/tesconv/output_file.h"
#include "tools/tesconv/output_formats.h"

namespace {

// Stores the low byte first, the order BMP fields use whatever the host's own order is: 0x1234
// becomes 34 12. Bits above the low 16 are dropped.
void Put16(std::vector<BYTE>& b, unsigned v)
{
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}

void Put32(std::vector<BYTE>& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

std::int16_t WriteBmp(const Picture& picture, const std::string& dosPath)
{
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels take 15 bytes, so the stride is 16.
    const std::uint64_t stride = ts::dib::RowBytes(static_cast<std::uint64_t>(picture.width), 24);
    const std::uint64_t bitsBytes = stride * static_cast<std::uint64_t>(picture.height);
    // 54 is the 14-byte file header plus the 40-byte information header. The sum is made in 64
    // bits so that it cannot wrap before this comparison.
    if (54 + bitsBytes > 0xFFFFFFFFu) return DEC_DISK_FULL;  // the size field cannot say it
    std::vector<BYTE> header;
    header.push_back('B');
    header.push_back('M');
    Put32(header, static_cast<std::uint32_t>(54 + bitsBytes));
    Put32(header, 0);
    Put32(header, 54);
    Put32(header, 40);
    Put32(header, static_cast<std::uint32_t>(picture.width));
    Put32(header, static_cast<std::uint32_t>(picture.height));
    Put16(header, 1);
    Put16(header, 24);
    Put32(header, 0);
    Put32(header, static_cast<std::uint32_t>(bitsBytes));
    Put32(header, 2835);  // 72 dpi
    Put32(header, 2835);
    Put32(header, 0);
    Put32(header, 0);

    OutputFile out(dosPath);
    out.write(header.data(), header.size());
    // One zeroed buffer serves all rows; the copy covers lineBytes() of it, so the padding behind
    // stays zero.
    std::vector<BYTE> row(static_cast<std::size_t>(stride), 0);
    // The positive height in the header means bottom-up rows, hence the start at the last line.
    for (std::int32_t y = picture.height - 1; out.opened() && y >= 0; --y) {
        std::copy_n(&picture.bgr[y * picture.lineBytes()], picture.lineBytes(), row.begin());
        out.write(row.data(), row.size());
    }
    return out.finish();
}
