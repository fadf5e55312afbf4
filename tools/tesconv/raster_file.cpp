/*
 * Writes decoded B, G, R blocks to a PPM or BMP file through one buffer of whole rows. The
 * constructor creates the file from a layout, put() copies blocks into the band, and finish()
 * flushes and closes. A block that does not fit the current band flushes it and starts another,
 * which reads back rows the file may already hold. File writes go through writeAt(), whose first
 * failure clears ok_ and turns later writes into no-ops.
 */
#include "tools/tesconv/raster_file.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/dib_layout.h"
#include "platform/kernel/file.h"
#include "tools/tesconv/row_order.h"

namespace {

// The band is about this large (at least one block high).
constexpr std::uint64_t kBandBytes = 1u << 20;

// Low byte first whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::string& b, unsigned v)
{
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

RasterLayout PpmLayout(std::int32_t width, std::int32_t height)
{
    RasterLayout l;
    l.header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    l.rowBytes = 3 * static_cast<std::uint64_t>(width);
    l.rgb = true;
    return l;
}

bool BmpLayout(std::int32_t width, std::int32_t height, RasterLayout& l)
{
    // 5 x 2 pixels give a stride of 16, 32 bytes of bits and a size field of 86.
    const std::uint64_t stride = ts::dib::RowBytes(static_cast<std::uint64_t>(width), 24);
    const std::uint64_t bitsBytes = stride * static_cast<std::uint64_t>(height);
    if (54 + bitsBytes > 0xFFFFFFFFu) return false; // the size field cannot say it
    std::string& h = l.header;
    h = "BM";
    Put32(h, static_cast<std::uint32_t>(54 + bitsBytes));
    Put32(h, 0);
    Put32(h, 54);
    Put32(h, 40);
    Put32(h, static_cast<std::uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, so bottomUp must agree with
    // it.
    Put32(h, static_cast<std::uint32_t>(height));
    Put16(h, 1);
    Put16(h, 24);
    Put32(h, 0);
    Put32(h, static_cast<std::uint32_t>(bitsBytes));
    Put32(h, 2835); // 72 dpi
    Put32(h, 2835);
    Put32(h, 0);
    Put32(h, 0);
    l.rowBytes = stride;
    l.bottomUp = true;
    l.rgb = false;
    return true;
}

RasterFile::RasterFile(const std::string& dosPath, const RasterLayout& layout, std::int32_t width, std::int32_t height)
    : layout_(layout), width_(width), height_(height), file_(_lcreat(dosPath.c_str(), 0))
{
    if (file_ == HFILE_ERROR) return;
    writeAt(0, layout_.header.data(), layout_.header.size());
    // The last byte makes the file whole at once: rows not yet written read
    // back as zero, and a drive too small shows before the decode.
    const std::uint64_t size = layout_.header.size() + layout_.rowBytes * static_cast<std::uint64_t>(height_);
    const BYTE zero = 0;
    if (size > layout_.header.size()) writeAt(size - 1, &zero, 1);
}

// Does not flush: rows still in the band are lost unless finish() ran.
RasterFile::~RasterFile()
{
    if (file_ != HFILE_ERROR) _lclose(file_);
}

std::uint64_t RasterFile::fileOffset(std::int32_t row) const
{
    const std::int32_t fileRow = layout_.bottomUp ? height_ - 1 - row : row;
    return layout_.header.size() + layout_.rowBytes * static_cast<std::uint64_t>(fileRow);
}

BYTE* RasterFile::bandRow(std::int32_t row)
{
    // The band keeps the file's row order so one write can cover it: bottom up with top_ 10 and
    // rows_ 4, row 13 has index 0 and row 10 index 3.
    const std::int32_t i = layout_.bottomUp ? top_ + rows_ - 1 - row : row - top_;
    return band_.data() + layout_.rowBytes * static_cast<std::uint64_t>(i);
}

void RasterFile::writeAt(std::uint64_t offset, const void* bytes, std::uint64_t n)
{
    if (!ok_ || n == 0) return;
    // The range tests must precede the casts to LONG. A file over 2 GB already fails at the
    // constructor's last-byte write, so put() then answers DEC_DISK_FULL. A short write counts as
    // failure too.
    ok_ = offset <= 0x7FFFFFFF && _llseek(file_, static_cast<LONG>(offset), SEEK_BEGIN) == static_cast<LONG>(offset) &&
        n <= 0x7FFFFFFF && _hwrite(file_, bytes, static_cast<LONG>(n)) == static_cast<LONG>(n);
}

// A band of `rows` rows from `top`: zero where nothing was written yet, the
// file's bytes where a row comes round again.
void RasterFile::startBand(std::int32_t top, std::int32_t rows)
{
    top_ = top;
    rows_ = rows;
    filledEnd_ = top;
    const std::uint64_t bytes = layout_.rowBytes * static_cast<std::uint64_t>(rows);
    band_.assign(bytes, 0);
    if (top >= writtenEnd_ || !ok_) return;
    const std::int32_t first = layout_.bottomUp ? top + rows - 1 : top;
    const std::uint64_t offset = fileOffset(first);
    // A short read passes; bytes it did not fill stay zero from assign().
    ok_ = _llseek(file_, static_cast<LONG>(offset), SEEK_BEGIN) == static_cast<LONG>(offset) &&
        _hread(file_, band_.data(), static_cast<LONG>(bytes)) >= 0;
}

void RasterFile::flushBand()
{
    if (rows_ == 0) return;
    // Only the rows blocks reached: those below keep what the file holds.
    const std::int32_t end = filledEnd_, first = layout_.bottomUp ? end - 1 : top_;
    if (end > top_) writeAt(fileOffset(first), bandRow(first), layout_.rowBytes * std::uint64_t(end - top_));
    writtenEnd_ = std::max(writtenEnd_, end);
    rows_ = 0;
}

std::int16_t RasterFile::put(
    std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t lineBytes, const BYTE* bits)
{
    if (file_ == HFILE_ERROR || !ok_) return DEC_DISK_FULL;
    if (bits == nullptr || w <= 0 || h <= 0 || lineBytes < 3 * w) return DEC_OK;
    const std::int32_t x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const std::int32_t y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return DEC_OK;
    // A block straddling the band's end also starts a new band at its own top; the flush comes
    // first so that startBand() can read the shared rows back.
    if (rows_ == 0 || y0 < top_ || y1 > top_ + rows_) {
        flushBand();
        // Whole blocks of this height to a band, so strips of one height
        // fill it exactly.
        const std::int32_t blockRows = y1 - y0;
        const auto fit = static_cast<std::int32_t>(std::min<std::uint64_t>(kBandBytes / layout_.rowBytes, 1u << 20));
        // With 3000-byte rows fit is 349, so 16-row blocks get a band of 336 rows; a 400-row block
        // gets 400.
        startBand(y0, std::min(std::max(blockRows, fit / blockRows * blockRows), height_ - y0));
    }
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    for (std::int32_t row = y0; row < y1; ++row) {
        // Skips what clipping cut off: with x = -2 the copy starts 6 bytes into the line.
        const BYTE* src = bits + static_cast<std::ptrdiff_t>(row - y) * lineBytes + 3 * (x0 - x);
        BYTE* dst = bandRow(row) + 3 * static_cast<std::size_t>(x0);
        if (layout_.rgb)
            SwapRedBlue(src, dst, n);
        else
            std::memcpy(dst, src, 3 * n);
    }
    filledEnd_ = std::max(filledEnd_, y1);
    return ok_ ? DEC_OK : DEC_DISK_FULL;
}

std::int16_t RasterFile::finish()
{
    if (file_ == HFILE_ERROR) return DEC_OPEN_FAILED;
    flushBand();
    const bool closed = _lclose(file_) == 0;
    // Keeps the destructor from closing the handle again and makes later put() calls fail.
    file_ = HFILE_ERROR;
    return closed && ok_ ? DEC_OK : DEC_DISK_FULL;
}
