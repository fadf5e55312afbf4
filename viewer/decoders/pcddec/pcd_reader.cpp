/*
 * Fetches one resolution of a Photo CD picture through the access library and passes it on top
 * line first. ReadPhotoCd opens the file, then either lets ReportSize ask for the size or loads a
 * DIB, closes the file and gives the block to a LockedDib. Deliver has FindRows check the DIB's
 * header against the block's real size before it copies rows through a strip block. Once open has
 * succeeded, the library's handle is closed on both paths.
 */
#include "viewer/decoders/pcddec/pcd_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/dib_layout.h"
#include "platform/kernel/memory.h"
#include "viewer/decoders/common/picture_limits.h"
#include "viewer/decoders/common/strip_block.h"

namespace {

// The DIB handed out by the access library, locked while it lives.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL handle) : handle_(handle), bits_(static_cast<const BYTE*>(GlobalLock(handle))) {}
    // A copy would unlock and free the same block a second time.
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    ~LockedDib()
    {
        // The object owns the block: it is freed even when the lock failed, but unlocked only when
        // the lock succeeded.
        if (bits_ != nullptr) GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    const BYTE* bits() const { return bits_; }
    std::uint64_t size() const { return GlobalSize(handle_); }

private:
    HGLOBAL handle_;
    const BYTE* bits_;
};

// The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not fit an
// int.
std::uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }

// Where the rows lie in a packed 24-bit DIB, checked against its block.
struct DibRows {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint64_t firstRow = 0;  // offset of the bottom row
    std::uint64_t stride = 0;
};

bool FindRows(const LockedDib& dib, DibRows& rows)
{
    const std::uint64_t size = dib.size();
    const BYTE* p = dib.bits();
    if (size < 40) return false;
    const std::uint64_t headerBytes = U32(p);
    // Width and height are the low 16 bits, as the contract carries them.
    rows.width = static_cast<std::int16_t>(U32(p + 4) & 0xFFFF);
    rows.height = static_cast<std::int16_t>(U32(p + 8) & 0xFFFF);
    const int bitCount = p[14] | (p[15] << 8);
    const std::uint64_t coloursUsed = U32(p + 32);
    if (headerBytes < 40 || bitCount != 24 || !SideFits(rows.width) || !SideFits(rows.height) ||
        !LineBytesFit(rows.width))
        return false;
    // A 24-bit DIB may still carry a colour table, four bytes an entry, between header and pixels.
    rows.firstRow = headerBytes + 4 * coloursUsed;
    rows.stride = ts::dib::RowBytes(static_cast<std::uint64_t>(rows.width), 24);
    const std::uint64_t needed = rows.firstRow + rows.stride * static_cast<std::uint64_t>(rows.height);
    return needed <= size;
}

// A size the access library cannot give, or the contract cannot carry, is
// no picture.
std::int16_t ReportSize(const PcdEntries& pcd, WORD handle, std::int16_t resolution, DECODESIZE* size)
{
    pcd.setResolution(handle, resolution);
    RECT rect{};
    const std::int16_t got = pcd.getSize(handle, &rect);
    // Closed before the answer is judged, so a refused size leaves no file open.
    pcd.close(handle);
    if (got != PCD_OK || !SideFits(rect.right) || !SideFits(rect.bottom) || !LineBytesFit(rect.right))
        return DEC_UNSUPPORTED;
    size->width = rect.right;
    size->height = rect.bottom;
    return DEC_OK;
}

std::int16_t Deliver(const LockedDib& dib, DECODEPUTPROC put)
{
    DibRows rows;
    if (!FindRows(dib, rows)) return DEC_UNSUPPORTED;
    const std::int32_t lineBytes = PcdLineBytes(rows.width);
    const std::int32_t linesPerStrip = kPcdBlockBytes / lineBytes;
    // With no whole line in the block, n would be 0 below and the loop would never advance.
    if (linesPerStrip == 0) return DEC_UNSUPPORTED;
    StripBlock block;
    if (!block.allocate(kPcdBlockBytes)) return DEC_NO_MEMORY;
    // Only pixel bytes are copied, as line lengths differ: at width 6 a row has 18 bytes, stored
    // in 20 and delivered in 18; at width 5 it has 15, delivered in 16.
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(rows.width);
    for (std::int32_t y = 0; y < rows.height;) {
        const std::int32_t n = std::min(linesPerStrip, rows.height - y);
        for (std::int32_t line = 0; line < n; ++line) {
            const std::uint64_t stored = static_cast<std::uint64_t>(rows.height - 1 - (y + line));
            std::memcpy(block.data() + line * lineBytes, dib.bits() + rows.firstRow + stored * rows.stride, rowBytes);
        }
        // The answer is not examined: a Photo CD picture always comes whole.
        put(0, static_cast<std::int16_t>(y), rows.width, static_cast<std::int16_t>(n),
            static_cast<std::int16_t>(lineBytes), block.data());
        y += n;
    }
    return DEC_OK;
}

} // namespace

std::int16_t ResolutionFromSetting(const char* value)
{
    // Only the first character counts: "37" gives 3, "0" gives PCD_16BASE.
    if (value != nullptr && value[0] >= '1' && value[0] <= '4') return static_cast<std::int16_t>(value[0] - '0');
    return PCD_16BASE;
}

std::int16_t ReadPhotoCd(const PcdEntries& pcd, LPCSTR path, std::int16_t resolution, std::int16_t mode, void FAR* arg)
{
    WORD handle = 0;
    if (pcd.open(path, &handle) != PCD_OK) return DEC_OPEN_FAILED;
    if ((mode & DECODE_PIXELS) == 0) return ReportSize(pcd, handle, resolution, static_cast<DECODESIZE*>(arg));

    pcd.setResolution(handle, resolution);
    pcd.setFormat(handle, PCD_FORMAT_RGB24);
    // Starts at 0 so that a load that sets no handle is taken as no picture.
    HGLOBAL dibHandle = 0;
    pcd.loadImage(handle, 0, 0, &dibHandle);
    pcd.close(handle);
    if (dibHandle == 0) return DEC_UNSUPPORTED;
    LockedDib dib(dibHandle);
    if (dib.bits() == nullptr) return DEC_NO_MEMORY;
    return Deliver(dib, reinterpret_cast<DECODEPUTPROC>(arg));
}
