// Device-dependent bitmaps: creation, raw bits and loading from resources.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/resource.h"

namespace ts::gdi {

namespace {

// Builds bitmap objects around pixel surfaces and hands them out as handles, with 0 meaning
// failure. CreateBitmap and CreateCompatibleBitmap settle on a depth and pass it to NewBitmap,
// which pairs the surface with a palette from PaletteFor. LoadBitmap instead finds packed DIB
// data, which is bounds-checked before CreateDIBitmap builds the bitmap. GetBitmapBits and
// SetBitmapBits look the surface up by handle and share one row layout, so bits read by one can be
// fed back to the other.
std::shared_ptr<Palette> PaletteFor(int bpp)
{
    if (bpp > 8) return nullptr;
    if (bpp == 1) return std::make_shared<Palette>(Palette{Rgb{0, 0, 0}, Rgb{255, 255, 255}});
    // One bit is settled above, so monochrome stays black and white even on a 1-bit screen.
    // Sharing the palette object matters because SurfaceConverter copies 4- and 8-bit indices
    // unchanged only when both palette pointers are equal.
    if (ScreenDepth() == bpp) return SystemPalette();
    // An indexed bitmap unlike the screen: the standard colours first.
    auto p = std::make_shared<Palette>(std::size_t{1} << bpp);
    const auto& st = bpp == 4 ? StandardColours16() : StaticColours();
    for (std::size_t i = 0; i < p->size() && i < st.size(); ++i) (*p)[i] = st[i];
    return p;
}

} // namespace

HBITMAP NewBitmap(int width, int height, int bpp)
{
    auto s = MakeSurface(width, height, bpp, PaletteFor(bpp));
    if (!s) return 0;
    auto b = std::make_unique<BitmapObj>();
    b->surface = std::move(s);
    return AddObject(std::move(b));
}

HBITMAP CreateBitmapOnPixels(std::uint8_t* pixels, int width, int height)
{
    auto s = LendSurface(pixels, width, height);
    if (!s) return 0;
    auto b = std::make_unique<BitmapObj>();
    b->surface = std::move(s);
    return AddObject(std::move(b));
}

int CompatibleDepth(HDC hdc)
{
    if (!hdc) return ScreenDepth();
    DcObj* dc = FindDC(hdc);
    if (!dc) return ScreenDepth();
    // A memory DC answers with its recorded depth, not that of the selected bitmap;
    // CreateCompatibleBitmap overrides this with the bitmap's own.
    if (dc->type == DcType::Memory) return dc->depthOf;
    if (Surface* s = TargetOf(*dc)) return s->bitsPerPixel;
    return ScreenDepth();
}

HBITMAP CreateBitmapFromPackedDib(const void* data, std::size_t size)
{
    if (!data || size < sizeof(BITMAPINFOHEADER)) return 0;
    // Header, colour table, rows: check that all of it is there before use.
    BITMAPINFOHEADER h;
    // Copied out because the caller's pointer need not be aligned for the structure.
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < sizeof h || h.biSize > size) return 0;
    std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(copy.data());
    // The colour table must be inside before ParseDib reads it.
    const std::uint64_t entries = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1ull << (h.biBitCount & 15)))
                                                    : std::min<std::uint64_t>(h.biClrUsed, 256);
    // The sum is 64-bit so that a huge biClrUsed cannot wrap past the test. A 4-bit image with
    // biClrUsed 0 has 16 entries, so a 40-byte header needs at least 104 bytes.
    if (std::uint64_t{h.biSize} + entries * 4 > size) return 0;
    DibLayout dib;
    if (!ParseDib(info, DIB_RGB_COLORS, nullptr, dib)) return 0;
    const std::uint64_t offset = std::uint64_t{dib.headerBytes} + dib.tableBytes;
    // Uncompressed rows have a computable size; compressed ones must state theirs, and zero is
    // refused below.
    const std::uint64_t need = dib.compression == BI_RGB ? dib.imageBytes : dib.sizeImage;
    if (need == 0 || offset + need > size) return 0;
    return CreateDIBitmap(0, &h, CBM_INIT, copy.data() + offset, info, DIB_RGB_COLORS);
}

} // namespace ts::gdi

using namespace ts::gdi;

namespace {

// Rows of GetBitmapBits / SetBitmapBits: top-down, padded to 2 bytes.
int WordRow(const Surface& s) { return ((s.width * s.bitsPerPixel + 15) / 16) * 2; }

int DepthOfRequest(UINT bpp)
{
    switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 24: return static_cast<int>(bpp);
    case 16:
    // Both are stored as 24 bits. The depth then differs from the one requested, so CreateBitmap
    // makes the bitmap without copying the caller's bits.
    case 32: return 24;
    default: return 0;
    }
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void FAR* bits)
{
    const int depth = DepthOfRequest(bpp * std::max<UINT>(planes, 1));
    if (!depth) return 0;
    const HBITMAP h = NewBitmap(width, height, depth);
    if (h && bits && depth == static_cast<int>(bpp * std::max<UINT>(planes, 1))) {
        const Surface* s = SurfaceOfBitmap(h);
        // The count covers every padded row, so bits must hold that much.
        SetBitmapBits(h, static_cast<DWORD>(WordRow(*s)) * static_cast<DWORD>(s->height), bits);
    }
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP FAR* bm)
{
    if (!bm) return 0;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    int depth = CompatibleDepth(hdc);
    // As of old: a memory DC makes bitmaps like the one it holds.
    if (dc->type == DcType::Memory)
        if (const Surface* s = TargetOf(*dc)) depth = s->bitsPerPixel;
    return NewBitmap(width, height, depth);
}

LONG GetBitmapBits(HBITMAP bmp, LONG bytes, void FAR* out)
{
    const Surface* s = SurfaceOfBitmap(bmp);
    if (!s || !out || bytes <= 0) return 0;
    const int rowBytes = WordRow(*s);
    const int used = (s->width * s->bitsPerPixel + 7) / 8;
    auto* o = static_cast<std::uint8_t*>(out);
    LONG done = 0;
    // The last row may be partial: with rows of 10 bytes, a 25-byte request copies 10, 10 and 5.
    for (int y = 0; y < s->height && done < bytes; ++y) {
        const LONG n = std::min<LONG>(rowBytes, bytes - done);
        // Clears the padding, which the copy below leaves out: three 24-bit pixels use 9 bytes of
        // a 10-byte row.
        std::memset(o + done, 0, static_cast<std::size_t>(n));
        std::memcpy(o + done, s->row(y), static_cast<std::size_t>(std::min<LONG>(n, used)));
        done += n;
    }
    return done;
}

LONG SetBitmapBits(HBITMAP bmp, DWORD bytes, const void FAR* bits)
{
    Surface* s = SurfaceOfBitmap(bmp);
    if (!s || !bits) return 0;
    const int rowBytes = WordRow(*s);
    const int used = (s->width * s->bitsPerPixel + 7) / 8;
    const auto* in = static_cast<const std::uint8_t*>(bits);
    DWORD done = 0;
    for (int y = 0; y < s->height && done < bytes; ++y) {
        const DWORD n = std::min<DWORD>(static_cast<DWORD>(rowBytes), bytes - done);
        // Padding in the input is skipped but still counted in the result.
        std::memcpy(s->row(y), in + done, std::min<DWORD>(n, static_cast<DWORD>(used)));
        done += n;
    }
    return static_cast<LONG>(done);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(instance, name, MAKEINTRESOURCE(RT_BITMAP));
    if (!e || !e->data) return 0;
    return ts::gdi::CreateBitmapFromPackedDib(e->data, e->size);
}
