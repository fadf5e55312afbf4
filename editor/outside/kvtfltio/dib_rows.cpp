// A document's packed DIB read as the encoders take pictures: blue, green,
// red, top line first.
#include <cstring>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/gdi/dib_layout.h"
#include "platform/kernel/memory.h"

namespace ts::kvtfltio {

namespace {

// Checks a locked DIB's header once, then serves rectangles of it as blue, green, red triples from
// the top line down. Open must succeed before Get gives anything; it keeps the block locked, since
// the stored pointers lead into it, and Close ends that. Get turns the stored bottom-up rows round
// and converts each pixel by its depth.
std::uint32_t U32(const BYTE* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16) | std::uint32_t(p[3]) << 24; }

} // namespace

// The members are set after every check has passed, so a refused block leaves the object closed,
// and its lock is undone here.
bool DibRows::Open(HGLOBAL dib)
{
    Close();
    const DWORD size = dib ? GlobalSize(dib) : 0;
    if (size < dib::kInfoHeaderSize) return false;
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(dib));
    if (!b) return false;
    const std::uint32_t header = U32(b);
    const std::int32_t width = std::int32_t(U32(b + 4)), height = std::int32_t(U32(b + 8));
    const int bits = b[14] | b[15] << 8;
    const std::uint32_t compression = U32(b + 16);
    std::uint64_t table = 0;
    if (bits == 8) {
        const std::uint32_t used = U32(b + 32);
        // Entries take four bytes: 16 used colours make 64 bytes, while 0 or more than 256 counts
        // as a full table of 1024.
        table = 4ull * (used == 0 || used > 256 ? 256 : used);
    }
    // A negative width becomes 0 here, as it would turn into a huge unsigned number before the
    // range check below.
    const std::uint64_t stride = dib::RowBytes(std::uint64_t(width > 0 ? width : 0), std::uint64_t(bits));
    const bool known = header >= dib::kInfoHeaderSize && compression == dib::kCompressionNone &&
        (bits == 8 || bits == 24 || bits == 32) && width > 0 && width <= 32767 && height > 0 && height <= 32767;
    // The range test comes first, so the sum is formed with a positive height, in 64 bits so that
    // it cannot wrap.
    if (!known || header + table + stride * std::uint64_t(height) > size) {
        GlobalUnlock(dib);
        return false;
    }
    dib_ = dib;
    pixels_ = b + header + table;
    table_ = b + header;
    tableEntries_ = int(table / 4);
    width_ = width, height_ = height, bits_ = bits;
    stride_ = std::size_t(stride);
    return true;
}

// A second call does nothing more, because the handle is cleared; the null pixel pointer makes Get
// refuse.
void DibRows::Close()
{
    if (dib_) GlobalUnlock(dib_);
    dib_ = 0;
    pixels_ = table_ = nullptr;
    tableEntries_ = 0;
    width_ = height_ = bits_ = 0;
}

std::int16_t DibRows::Get(int x, int y, int w, int h, int lineBytes, BYTE* bits) const
{
    if (!pixels_ || !bits || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_ ||
        lineBytes < 3 * w)
        return 1;
    for (int line = 0; line < h; ++line) {
        const BYTE* src = pixels_ + stride_ * std::size_t(height_ - 1 - (y + line));
        BYTE* out = bits + std::ptrdiff_t(line) * lineBytes;
        for (int i = 0; i < w; ++i) {
            BYTE* o = out + 3 * i;
            if (bits_ == 24) {
                std::memcpy(o, src + 3 * std::size_t(x + i), 3);
            } else if (bits_ == 8) {
                // Through the colour table (the identity grey table of a
                // grey document); indices beyond it stand for themselves.
                const int index = src[x + i];
                if (index < tableEntries_)
                    std::memcpy(o, table_ + 4 * index, 3);
                else
                    o[0] = o[1] = o[2] = BYTE(index);
            } else {
                // Stored K, Y, M, C.
                const BYTE* p = src + 4 * std::size_t(x + i);
                const DWORD rgb = KvtCmykToRgb(p[3], p[2], p[1], p[0]);
                // The packed colour has red in its low byte, so 0x112233 is written as 11, 22, 33.
                o[0] = BYTE(rgb >> 16), o[1] = BYTE(rgb >> 8), o[2] = BYTE(rgb);
            }
        }
    }
    return 0;
}

} // namespace ts::kvtfltio
