/*
 * Keeps the table of device bitmaps and fills them from store lines. AddBitmap and AddBitmapOn
 * create the bitmap and Keep completes its record with a memory DC, strip header and dither
 * buffer. PutLines later checks the source address and either draws the lines directly or dithers
 * them chunk by chunk, both through DrawStrip. The table, the dithers and the palettes are shared
 * by all callers, which is why BitmapsLock must be held throughout. At shutdown the bitmaps have
 * to go before the palettes.
 */
#include "viewer/app/picdisp/display_bitmaps.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/dib_layout.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/memory.h"
#include "viewer/app/imgstore/image_store.h"

namespace picdisp {

namespace {

// Lines dithered at a time.
constexpr std::int32_t kChunkLines = 32;

// Made on first use and dropped by RemoveAllBitmaps when the library is
// freed; never destroyed at exit, so that no bitmap is handed back to a
// graphics engine that may already be gone.
std::vector<std::unique_ptr<DisplayBitmap>>*& RecordsPointer()
{
    static std::vector<std::unique_ptr<DisplayBitmap>>* records = nullptr;
    return records;
}

std::vector<std::unique_ptr<DisplayBitmap>>& Records()
{
    // This is a reference to the static pointer itself, so the assignment below sets up the table
    // for later calls, also after RemoveAllBitmaps has dropped an earlier one.
    auto*& records = RecordsPointer();
    if (!records) records = new std::vector<std::unique_ptr<DisplayBitmap>>;
    return *records;
}

const CubeDither& DitherFor(Reduction r)
{
    // Every value but Cube6 yields the two-level cube, so callers deal with Reduction::None before
    // asking.
    static const CubeDither six(6), two(2);
    return r == Reduction::Cube6 ? six : two;
}

HPALETTE& PaletteSlot(Reduction r)
{
    // The slot is returned by reference so that DisplayPalette can fill it and
    // DeleteDisplayPalettes can clear it.
    static HPALETTE six = 0, two = 0;
    return r == Reduction::Cube6 ? six : two;
}

// A top-down strip header: 24 bits, or 8 bits with the cube's colours.
std::vector<BYTE> StripHeader(std::int32_t width, Reduction r)
{
    std::vector<Colour> colours;
    if (r != Reduction::None) colours = DitherFor(r).colours();
    // The colour table follows the header directly, as GDI expects: 216 colours would take 40 +
    // 216 * 4 = 904 bytes.
    std::vector<BYTE> out(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    // Only a placeholder: DrawStrip writes the real line count before each use. The negative sign
    // marks the rows as top-down.
    h.biHeight = -1;
    h.biPlanes = 1;
    h.biBitCount = r == Reduction::None ? 24 : 8;
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(colours.size());
    std::memcpy(out.data(), &h, sizeof h);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const RGBQUAD q{colours[i].b, colours[i].g, colours[i].r, 0};
        std::memcpy(out.data() + sizeof h + i * sizeof q, &q, sizeof q);
    }
    return out;
}

void SetStripHeight(std::vector<BYTE>& header, std::int32_t lines)
{
    const LONG height = -lines;
    std::memcpy(header.data() + offsetof(BITMAPINFOHEADER, biHeight), &height, sizeof height);
}

// Draws `lines` rows of DIB bits at bitmap row y through the memory DC.
void DrawStrip(DisplayBitmap& b, std::int32_t y, std::int32_t lines, const BYTE* bits)
{
    // Each strip is passed as a complete DIB of its own, so the source origin and first scan line
    // stay 0 and only the target row moves. The header's height must match the strip, or GDI would
    // look for its rows at the wrong place in the bits.
    SetStripHeight(b.header, lines);
    SetDIBitsToDevice(b.memory, 0, y, b.width, lines, 0, 0, 0, static_cast<UINT>(lines), bits,
                      reinterpret_cast<const BITMAPINFO*>(b.header.data()), DIB_RGB_COLORS);
}

} // namespace

Reduction ReductionFor(int bitsPerPixel)
{
    // Every other depth gets the 24-bit lines as they are and leaves any conversion to GDI.
    if (bitsPerPixel == 8) return Reduction::Cube6;
    if (bitsPerPixel == 4) return Reduction::Cube2;
    return Reduction::None;
}

std::mutex& BitmapsLock()
{
    static std::mutex lock;
    return lock;
}

namespace {

// True when the store's block at `lines` holds `rows` lines of `width`.
bool StoreHolds(const BYTE* lines, std::int32_t width, std::int32_t rows)
{
    // The size is that of the whole block, so the test holds for the address of a picture's top
    // line. The product is formed in 64 bits to keep large pictures from overflowing it.
    const HGLOBAL block = lines ? GlobalHandle(lines) : 0;
    return block && static_cast<std::int64_t>(GlobalSize(block)) >= std::int64_t(ImageLineBytes(width)) * rows;
}

// Keeps a made bitmap in a record with its memory DC.
HBITMAP Keep(std::unique_ptr<DisplayBitmap> record, HDC dc, std::int32_t width, std::int32_t height)
{
    // Takes over a record whose bitmap is already set. DisplayBitmap has no destructor that
    // releases GDI objects, so each failure path here deletes them by hand and the caller need
    // only pass on the 0.
    BITMAP info{};
    record->memory = CreateCompatibleDC(dc);
    if (!record->memory || !GetObject(record->bitmap, sizeof info, &info) || !SelectObject(record->memory, record->bitmap)) {
        if (record->memory) DeleteDC(record->memory);
        DeleteObject(record->bitmap);
        return 0;
    }
    record->width = width;
    record->height = height;
    // The depth comes from the bitmap actually made, not from the DC it was made for.
    record->reduction = ReductionFor(info.bmBitsPixel);
    try {
        record->header = StripHeader(width, record->reduction);
        if (record->reduction != Reduction::None)
            record->indices.resize(static_cast<std::size_t>(ts::dib::RowBytes(width, 8)) * kChunkLines);
        // If the table cannot grow, push_back leaves record untouched, so the handler below can
        // still reach its DC and bitmap. After success record is empty, and the entry is read back
        // from the table.
        Records().push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        DeleteDC(record->memory);
        DeleteObject(record->bitmap);
        return 0;
    }
    DisplayBitmap& b = *Records().back();
    if (b.reduction != Reduction::None)
        if (const HPALETTE p = DisplayPalette(b.reduction)) SelectPalette(b.memory, p, FALSE);
    return b.bitmap;
}

} // namespace

HBITMAP AddBitmap(HDC dc, std::int32_t width, std::int32_t height)
{
    if (width < 1 || height < 1) return 0;
    auto record = std::unique_ptr<DisplayBitmap>(new (std::nothrow) DisplayBitmap);
    if (!record) return 0;
    record->bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!record->bitmap) return 0;
    return Keep(std::move(record), dc, width, height);
}

HBITMAP AddBitmapOn(HDC dc, std::int32_t width, std::int32_t height, BYTE* lines)
{
    if (width < 1 || height < 1) return 0;
    // Store lines hold three bytes per pixel, so only a screen of exactly 24 bits can use them as
    // they are; a 32-bit screen gets a bitmap of its own.
    const bool trueColour = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) == 24;
    if (!trueColour || !StoreHolds(lines, width, height)) return AddBitmap(dc, width, height);
    auto record = std::unique_ptr<DisplayBitmap>(new (std::nothrow) DisplayBitmap);
    if (!record) return 0;
    record->bitmap = ts::gdi::CreateBitmapOnPixels(lines, width, height);
    if (!record->bitmap) return 0;
    // From here on PutLines knows that the pixels belong to the store and never draws into this
    // bitmap.
    record->shared = lines;
    return Keep(std::move(record), dc, width, height);
}

DisplayBitmap* FindBitmapRecord(HBITMAP bitmap)
{
    // The table holds pointers, so a record found here stays at its address while others are
    // added, until it is removed itself.
    for (const auto& r : Records())
        if (r->bitmap == bitmap) return r.get();
    return nullptr;
}

bool RemoveBitmap(HBITMAP bitmap)
{
    auto& records = Records();
    const auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->bitmap == bitmap; });
    if (it == records.end()) return false;
    // The bitmap is still selected into its memory DC, and GDI does not delete a selected bitmap,
    // so the DC goes first.
    DeleteDC((*it)->memory);
    DeleteObject((*it)->bitmap);
    records.erase(it);
    return true;
}

void RemoveAllBitmaps()
{
    while (!Records().empty()) RemoveBitmap(Records().back()->bitmap);
    // Clearing the pointer lets the next call of Records start a new table.
    delete RecordsPointer();
    RecordsPointer() = nullptr;
}

bool PutLines(DisplayBitmap& b, std::int32_t first, std::int32_t count, const BYTE* lines)
{
    // Lines outside the bitmap are dropped: first -4 and count 20 on a bitmap of 10 lines give 0
    // to 10. A range with nothing left counts as failure.
    const std::int32_t from = std::max(first, 0), to = std::min(first + count, b.height);
    if (!lines || from >= to) return false;
    // The address must be a store picture's, holding the lines asked for.
    const std::int64_t lineBytes = ImageLineBytes(b.width);
    // The address is that of the picture's top line, so the block must hold all rows up to the end
    // of the range, not just the ones converted.
    if (!StoreHolds(lines, b.width, to)) return false;
    if (b.shared) return lines == b.shared;
    const BYTE* at = lines + from * lineBytes;
    if (b.reduction == Reduction::None) {
        DrawStrip(b, from, to - from, at);
        return true;
    }
    const CubeDither& dither = DitherFor(b.reduction);
    const std::size_t outBytes = static_cast<std::size_t>(ts::dib::RowBytes(b.width, 8));
    for (std::int32_t y = from; y < to; y += kChunkLines) {
        const std::int32_t n = std::min(kChunkLines, to - y);
        // The dither gets the bitmap row y + j, not the row within the chunk, so its ordered
        // pattern continues across chunks and separate calls.
        for (std::int32_t j = 0; j < n; ++j, at += lineBytes)
            dither.line(at, b.width, y + j, b.indices.data() + static_cast<std::size_t>(j) * outBytes);
        DrawStrip(b, y, n, b.indices.data());
    }
    return true;
}

HPALETTE MakePalette(Reduction r)
{
    const std::vector<Colour> colours = DitherFor(r == Reduction::Cube2 ? r : Reduction::Cube6).colours();
    std::vector<BYTE> store(sizeof(LOGPALETTE) + colours.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(colours.size());
    // Palette entries start with red, whereas the RGBQUADs of the strip header start with blue.
    for (std::size_t i = 0; i < colours.size(); ++i)
        lp->palPalEntry[i] = PALETTEENTRY{colours[i].r, colours[i].g, colours[i].b, 0};
    return CreatePalette(lp);
}

HPALETTE DisplayPalette(Reduction r)
{
    HPALETTE& slot = PaletteSlot(r);
    // A failed creation leaves the slot at 0, so the next call tries again.
    if (!slot) slot = MakePalette(r);
    return slot;
}

void DeleteDisplayPalettes()
{
    for (Reduction r : {Reduction::Cube6, Reduction::Cube2}) {
        HPALETTE& slot = PaletteSlot(r);
        if (slot) DeleteObject(slot);
        slot = 0;
    }
}

} // namespace picdisp
