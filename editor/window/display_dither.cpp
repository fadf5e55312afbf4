/*
 * Dithers a picture rectangle straight into the memory of an 8-bit display bitmap, without a
 * converted copy in between. DitherIntoCopy checks the target, has DeviceIndices translate the
 * dither's colours to the bitmap's palette indices, and passes that map to DitherInto. A false
 * result lets the display code fall back on KvtConvertDepth. The caller selects the palette into
 * dc beforehand.
 */
#include "editor/window/display_dither.h"

#include <array>
#include <cstring>
#include <vector>

#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/gdi/surface_dc.h"

namespace ts::dib {
namespace {

// The device index of each colour of the dither's table, found by setting a
// one-row DIB of all of them into an 8-bit bitmap of `like`'s palette
// through dc.
bool DeviceIndices(HDC dc, const gdi::Surface& like, std::array<BYTE, 256>& map)
{
    const std::vector<RGBQUAD> colours = kvtutl::DitherColours();
    if (colours.empty() || colours.size() > 256) return false;
    std::vector<BYTE> info(40 + 4 * colours.size());
    BITMAPINFOHEADER h{};
    h.biSize = 40, h.biWidth = 256, h.biHeight = 1, h.biPlanes = 1, h.biBitCount = 8;
    h.biClrUsed = h.biClrImportant = DWORD(colours.size());
    std::memcpy(info.data(), &h, 40);
    std::memcpy(info.data() + 40, colours.data(), 4 * colours.size());
    std::array<BYTE, 256> row{};
    // Pixel i asks for colour i, so after the transfer byte i of the probe row is that colour's
    // device index. Unused pixels stay 0.
    for (std::size_t i = 0; i < colours.size(); ++i) row[i] = BYTE(i);
    HBITMAP probe = CreateBitmap(256, 1, 1, 8, nullptr);
    const gdi::Surface* s = probe ? gdi::SurfaceOfBitmap(probe) : nullptr;
    // Indices found under a different palette would be wrong for the target, so both surfaces must
    // share one.
    bool ok = s && s->bitsPerPixel == 8 && s->palette == like.palette &&
        SetDIBits(dc, probe, 0, 1, row.data(), reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS) == 1;
    // Copied before the probe, which owns the row, is deleted.
    if (ok) std::memcpy(map.data(), s->row(0), 256);
    if (probe) DeleteObject(probe);
    return ok;
}

} // namespace

bool DitherIntoCopy(HDC dc, HBITMAP ddb, HGLOBAL image, const RECT& r)
{
    gdi::Surface* s = gdi::SurfaceOfBitmap(ddb);
    // Right and bottom are exclusive: on a surface 100 wide, right may be 100 but not 101.
    if (!s || s->bitsPerPixel != 8 || !s->palette || r.left < 0 || r.top < 0 || r.right > s->width ||
        r.bottom > s->height || r.left >= r.right || r.top >= r.bottom)
        return false;
    std::array<BYTE, 256> map{};
    if (!DeviceIndices(dc, *s, map)) return false;
    return kvtutl::DitherInto(image, r, map.data(), s->row(r.top) + r.left, s->stride);
}

bool HoldsDitherColours(HPALETTE palette)
{
    const std::vector<RGBQUAD> colours = kvtutl::DitherColours();
    // The spare entry exposes a longer palette: it returns one colour too many and fails the count
    // test.
    std::vector<PALETTEENTRY> entries(colours.size() + 1);
    if (GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data()) != colours.size()) return false;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const PALETTEENTRY& e = entries[i];
        const RGBQUAD& c = colours[i];
        if (e.peRed != c.rgbRed || e.peGreen != c.rgbGreen || e.peBlue != c.rgbBlue) return false;
    }
    return true;
}

} // namespace ts::dib
