// Reading DIB files: the optional file header, a 40-byte information header
// or a 12-byte core header, the colour table and the pixel data as stored
// (compressed data stays compressed until AdjustToFullcolor).
#include "editor/core/dib_read.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "common/imaging/rgb16.h"
#include "editor/core/block_lock.h"
#include "editor/core/dib_layout.h"
#include "editor/core/progress_text.h"
#include "platform/kernel/memory.h"

static_assert(std::endian::native == std::endian::little, "headers are copied as little-endian bytes");

namespace ts::dib {
namespace {

using ts::imaging::BoundedReader;

constexpr std::size_t kChunk = 32768;

DWORD Le32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Le16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

// What the headers say, checked, and where everything lies in the source.
struct Layout {
    BITMAPINFOHEADER header{};   // as it goes into the block
    bool core = false;           // table of 3-byte entries
    bool topDown = false;        // rows stored top row first
    DWORD fileEntries = 0;       // table entries in the source
    std::uint64_t tablePos = 0;
    std::uint64_t pixelPos = 0;
    std::uint64_t pixelBytes = 0;
};

bool SameMasks(const BYTE* m, const Rgb16Masks& masks)
{
    return Le32(m) == masks.red && Le32(m + 4) == masks.green && Le32(m + 8) == masks.blue;
}

bool ReadInfoHeader(BoundedReader& in, Layout& l)
{
    BYTE b[40];
    if (!in.read(b, 40)) return false;
    BITMAPINFOHEADER& h = l.header;
    std::memcpy(&h, b, 40);
    if (h.biCompression == kCompressionBitfields && (h.biBitCount == 16 || h.biBitCount == 32)) {
        // The three masks follow the header. 32-bit data is K, Y, M, C
        // whatever they say; 16-bit data is read as 5-5-5 or 5-6-5, the
        // latter marked in the block by this system's own "R565", and other
        // masks are refused rather than shown in wrong colours.
        BYTE masks[12];
        if (!in.read(masks, 12)) return false;
        h.biCompression = kCompressionNone;
        if (h.biBitCount == 16) {
            if (SameMasks(masks, kMasks565))
                h.biCompression = kCompressionR565;
            else if (!SameMasks(masks, kMasks555))
                return false;
        }
    }
    return true;
}

bool ReadCoreHeader(BoundedReader& in, Layout& l)
{
    BYTE b[12];
    if (!in.read(b, 12)) return false;
    BITMAPINFOHEADER& h = l.header;
    h = BITMAPINFOHEADER{};
    h.biSize = kInfoHeaderSize;
    h.biWidth = std::int16_t(Le16(b + 4));
    h.biHeight = std::int16_t(Le16(b + 6));
    h.biPlanes = Le16(b + 8);
    h.biBitCount = Le16(b + 10);
    h.biClrUsed = h.biClrImportant = DefaultColours(h.biBitCount);
    l.core = true;
    return true;
}

bool ReadLayout(BoundedReader& in, Layout& l)
{
    BYTE fileHeader[14];
    if (!in.read(fileHeader, 14)) return false;
    std::uint64_t offBits = 0;
    std::uint64_t headerPos = 0;
    if (fileHeader[0] == 'B' && fileHeader[1] == 'M') {
        offBits = Le32(fileHeader + 10);
        headerPos = 14;
    }
    BYTE size[4];
    if (!in.seek(headerPos) || !in.read(size, 4) || !in.seek(headerPos)) return false;
    DWORD headerSize = Le32(size);
    if (headerSize == kInfoHeaderSize) {
        if (!ReadInfoHeader(in, l)) return false;
    } else if (headerSize == kCoreHeaderSize) {
        if (!ReadCoreHeader(in, l)) return false;
    } else {
        return false;
    }
    BITMAPINFOHEADER& h = l.header;
    bool compressed = h.biCompression == kCompressionRle8 || h.biCompression == kCompressionRle4;
    if (h.biHeight < 0 && !compressed && h.biHeight >= -kMaxDimension) {
        l.topDown = true;
        h.biHeight = -h.biHeight;
    }
    // Table: what the file holds, and what the block keeps (none above 8
    // bits, where the working formats have no table). The file must hold
    // the table it announces, at most 256 entries, all of them before the
    // pixels and the end of the file: a table it does not hold would give a
    // plainly wrong picture. A table shorter than the bit count allows is
    // fine; indexes past it are black.
    l.fileEntries = TableEntries(h);
    l.tablePos = in.position();
    if (l.fileEntries > 256) return false;
    std::uint64_t entryBytes = l.core ? 3 : 4;
    // A count the header does not state (a core header, or 0) is the
    // default by bit count, and the table ends where the pixels begin.
    bool implied = l.core || h.biClrUsed == 0;
    if (implied && offBits >= l.tablePos && (offBits - l.tablePos) / entryBytes < l.fileEntries)
        l.fileEntries = DWORD((offBits - l.tablePos) / entryBytes);
    if (h.biBitCount <= 8 && l.fileEntries == 0) return false; // indexes without colours
    std::uint64_t tableBytes = std::uint64_t(l.fileEntries) * entryBytes;
    if (offBits && offBits < l.tablePos + tableBytes) return false;
    if (!in.has(tableBytes)) return false;
    DWORD kept = h.biBitCount > 8 ? 0 : l.fileEntries;
    h.biClrUsed = kept;
    if (h.biBitCount > 8) h.biClrImportant = 0;
    h.biClrImportant = std::min(h.biClrImportant, kept);
    l.pixelPos = offBits ? offBits : l.tablePos + tableBytes;
    if (l.pixelPos > in.remaining() + in.position()) return false;
    std::uint64_t available = in.position() + in.remaining() - l.pixelPos;
    if (compressed) {
        if (l.topDown || h.biHeight < 0) return false;  // compressed rows are always bottom-up
        l.pixelBytes = h.biSizeImage ? h.biSizeImage : available;
        h.biSizeImage = DWORD(std::min<std::uint64_t>(l.pixelBytes, 0xFFFFFFFF));
    } else {
        if (h.biWidth < 1 || h.biBitCount < 1 || h.biBitCount > 32) return false;
        l.pixelBytes = std::uint64_t(h.biHeight < 0 ? 0 : h.biHeight) * RowBytes(DWORD(h.biWidth), h.biBitCount);
        h.biSizeImage = DWORD(std::min<std::uint64_t>(l.pixelBytes, 0xFFFFFFFF));
    }
    // Everything is checked before the block is allocated.
    return HeaderIsSane(h) && l.pixelBytes <= available;
}

bool ReadTable(BoundedReader& in, const Layout& l, BYTE* table)
{
    DWORD kept = l.header.biClrUsed;
    if (!in.seek(l.tablePos)) return false;
    if (!l.core) return in.read(table, std::size_t(kept) * 4);
    if (!in.read(table, std::size_t(kept) * 3)) return false;
    // Spread the triples into quads from the last entry down.
    for (DWORD i = kept; i-- > 0;) {
        BYTE b = table[3 * i], g = table[3 * i + 1], r = table[3 * i + 2];
        table[4 * i] = b, table[4 * i + 1] = g, table[4 * i + 2] = r, table[4 * i + 3] = 0;
    }
    return true;
}

bool ReadPixels(TDib& dib, BoundedReader& in, const Layout& l, BYTE* pixels)
{
    if (!in.seek(l.pixelPos)) return false;
    dib.OpenWaitDlg(const_cast<char*>(kTextFileRead), DWORD(l.pixelBytes));
    std::uint64_t left = l.pixelBytes;
    bool ok = true;
    while (ok && left > kChunk) {
        ok = in.read(pixels, kChunk);
        pixels += kChunk, left -= kChunk;
        if (ok) dib.SetWaitDlg(DWORD(kChunk));
    }
    if (ok) {
        ok = in.read(pixels, std::size_t(left));
        if (ok) dib.SetWaitDlg(DWORD(left));
    }
    dib.CloseWaitDlg();
    return ok;
}

void FlipRows(BYTE* pixels, DWORD rowBytes, DWORD rows)
{
    std::vector<BYTE> tmp(rowBytes);
    for (DWORD top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        BYTE* a = pixels + std::uint64_t(top) * rowBytes;
        BYTE* b = pixels + std::uint64_t(bottom) * rowBytes;
        std::memcpy(tmp.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, tmp.data(), rowBytes);
    }
}

} // namespace

int ReadDib(TDib& dib, ts::imaging::ByteSource& src)
{
    ts::imaging::BoundedReader in(src);
    Layout l;
    if (!ReadLayout(in, l)) return 0;
    const BITMAPINFOHEADER& h = l.header;
    std::uint64_t size = BlockBytesOf(h);
    HGLOBAL block = GlobalAlloc(GHND, DWORD(size));
    if (!block) return 0;
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return 0;
    }
    dib.hDib = block;
    dib.Header = h;
    std::memcpy(p, &h, sizeof h);
    BYTE* table = p + kInfoHeaderSize;
    BYTE* pixels = table + 4ull * h.biClrUsed;
    int result = 0;
    if (ReadTable(in, l, table) && ReadPixels(dib, in, l, pixels)) {
        dib.LineBytes = DWORD(RowBytes(DWORD(h.biWidth), h.biBitCount));
        if (l.topDown) FlipRows(pixels, dib.LineBytes, DWORD(h.biHeight));
        dib.Rect = RECT{0, 0, std::int16_t(h.biWidth), std::int16_t(h.biHeight)};
        dib.Mode = h.biBitCount == 24 ? MODE_RGB : h.biBitCount == 32 ? MODE_CMYK : MODE_GREY;
        result = 1;
    }
    GlobalUnlock(block);
    return result;
}

} // namespace ts::dib

int TDib::ReadFile(char* path)
{
    if (!path) return 0;
    ts::imaging::FileSource file(path);
    if (!file.isOpen()) return 0;
    return ts::dib::ReadDib(*this, file);
}
