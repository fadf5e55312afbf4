// The object table, stock objects and the calls that create, select, query
// and delete objects.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/palette.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/handle_table.h"

namespace ts::gdi {

namespace {

// A function-local static is built on the first call, so the table is ready even for a caller that
// runs during static initialisation.
kernel::HandleTable<Object>& Table()
{
    static kernel::HandleTable<Object> t(1, 1);
    return t;
}

constexpr int kStockCount = 17;
// Indexed by the stock constants. A slot that EnsureStockObjects does not fill stays 0, which
// means no object.
HGDIOBJ g_stock[kStockCount] = {};
HBITMAP g_defaultBitmap = 0;
// Stock entries in the table, the default bitmap included; GdiObjectCount subtracts them.
std::size_t g_stockObjects = 0;

// The stock flag makes DeleteObject refuse the object and lets SelectObject put the default bitmap
// in several DCs at once. It must be set before the move, which leaves o empty.
HGDIOBJ AddStock(std::unique_ptr<Object> o)
{
    o->stock = true;
    ++g_stockObjects;
    return AddObject(std::move(o));
}

HGDIOBJ StockBrush(int style, COLORREF c)
{
    auto b = std::make_unique<BrushObj>();
    b->style = style;
    b->color = c;
    return AddStock(std::move(b));
}

HGDIOBJ StockPen(int style, COLORREF c)
{
    auto p = std::make_unique<PenObj>();
    p->style = style;
    p->color = c;
    return AddStock(std::move(p));
}

// Bypasses CreateFontIndirect, so system and pixelHeight keep the defaults of FontObj. Each stock
// font index gets its own object with these same values.
HGDIOBJ StockFont()
{
    auto f = std::make_unique<FontObj>();
    f->lf.lfHeight = kSystemFontHeight;
    f->lf.lfWidth = kSystemFontWidth;
    f->lf.lfWeight = FW_NORMAL;
    f->lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(f->lf.lfFaceName, "System");
    return AddStock(std::move(f));
}

} // namespace

HGDIOBJ AddObject(std::unique_ptr<Object> obj) { return Table().add(std::move(obj)); }
// Handle 0 is answered here and never looked up in the table.
Object* FindObject(HGDIOBJ h) { return h ? Table().get(h) : nullptr; }
// Ownership passes to the caller, so ignoring the result destroys the object.
std::unique_ptr<Object> RemoveObject(HGDIOBJ h) { return Table().remove(h); }

HRGN NewRegion(Region r)
{
    auto o = std::make_unique<RegionObj>();
    o->rgn = std::move(r);
    return AddObject(std::move(o));
}

void EnsureStockObjects()
{
    // The black pen's handle doubles as the mark that the set has been built, so later calls
    // return at once.
    if (g_stock[BLACK_PEN]) return;
    g_stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    g_stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    g_stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    g_stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    g_stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    g_stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    g_stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_PEN] = StockPen(PS_NULL, 0);
    for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT})
        g_stock[i] = StockFont();
    auto pal = std::make_unique<PaletteObj>();
    for (const Rgb& c : StaticColours()) pal->entries.push_back(PALETTEENTRY{c.r, c.g, c.b, 0});
    g_stock[DEFAULT_PALETTE] = AddStock(std::move(pal));
    // The default bitmap has no slot in g_stock; Stock(-1) hands it out.
    auto bmp = std::make_unique<BitmapObj>();
    bmp->surface = MakeSurface(1, 1, 1, nullptr);
    g_defaultBitmap = AddStock(std::move(bmp));
}

// Builds the set on demand, so callers need no setup call. An index outside the table gives 0.
HGDIOBJ Stock(int index)
{
    EnsureStockObjects();
    if (index == -1) return g_defaultBitmap;
    if (index < 0 || index >= kStockCount) return 0;
    return g_stock[index];
}

// DCs share the table with the other objects, so live DCs are counted too.
std::size_t GdiObjectCount() { return Table().size() - g_stockObjects; }

} // namespace ts::gdi

using namespace ts::gdi;

HGDIOBJ GetStockObject(int index) { return Stock(index); }

// The sign of the width is dropped and zero becomes one pixel: -3 gives 3, 0 gives 1. A style
// outside the range gives 0 and no object.
HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
    auto p = std::make_unique<PenObj>();
    p->style = style;
    p->width = std::max(1, std::abs(width));
    p->color = color;
    return AddObject(std::move(p));
}

HPEN CreatePenIndirect(const LOGPEN FAR* lp)
{
    if (!lp) return 0;
    // The width is taken from lopnWidth.x; its y is ignored.
    return CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_unique<BrushObj>();
    b->color = color;
    return AddObject(std::move(b));
}

HBRUSH CreateHatchBrush(int style, COLORREF color)
{
    if (style < 0 || style > 5) return 0;
    // Hatch patterns: horizontal, vertical, both diagonals, cross, diagonal cross.
    auto b = std::make_unique<BrushObj>();
    b->style = BS_HATCHED;
    b->hatch = style;
    b->color = color;
    // A hatch is stored as a monochrome tile, so its look comes from monoBits and not from the
    // pattern colours.
    b->mono = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (style) {
            case 0: on = y == 4; break;
            case 1: on = x == 4; break;
            case 2: on = x == y; break;
            case 3: on = x == 7 - y; break;
            case 4: on = x == 4 || y == 4; break;
            default: on = x == y || x == 7 - y; break;
            }
            // Hatch lines are 0 bits and the ground is 1 bits. For style 3, row 2, the line is at
            // x = 7 - 2 = 5, so entry 2 * 8 + 5 = 21 becomes 0.
            b->monoBits[static_cast<std::size_t>(y * 8 + x)] = on ? 0 : 1;
        }
    return AddObject(std::move(b));
}

// The pixels are copied into the brush, so the bitmap may be changed or deleted afterwards without
// altering them.
HBRUSH CreatePatternBrush(HBITMAP bmp)
{
    BitmapObj* bo = FindBitmap(bmp);
    if (!bo || !bo->surface) return 0;
    const Surface& s = *bo->surface;
    auto b = std::make_unique<BrushObj>();
    b->style = BS_PATTERN;
    b->mono = s.bitsPerPixel == 1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The modulo repeats a bitmap smaller than the tile: at width 3, column 7 reads column
            // 7 % 3 = 1. Of a larger bitmap just the first eight columns and rows are used.
            const std::uint32_t v = GetPixelValue(s, x % s.width, y % s.height);
            const std::size_t i = static_cast<std::size_t>(y * 8 + x);
            b->monoBits[i] = static_cast<std::uint8_t>(v & 1);
            b->pattern[i] = ColorOfValue(s, v);
            b->patternValues[i] = v;
        }
    // Raw pixel values mean something only together with their palette and depth, so both are kept
    // with them. For monochrome and direct colour sources patternBpp stays 0.
    if (!b->mono && s.indexed()) {
        b->patternBpp = s.bitsPerPixel;
        b->patternPalette = s.palette;
    }
    return AddObject(std::move(b));
}

// lbHatch has two uses: a hatch index for BS_HATCHED and a bitmap handle for BS_PATTERN.
HBRUSH CreateBrushIndirect(const LOGBRUSH FAR* lb)
{
    if (!lb) return 0;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        auto b = std::make_unique<BrushObj>();
        b->style = BS_NULL;
        return AddObject(std::move(b));
    }
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(lb->lbHatch));
    default: return 0;
    }
}

HFONT CreateFontIndirect(const LOGFONT FAR* lf)
{
    if (!lf) return 0;
    auto f = std::make_unique<FontObj>();
    f->lf = *lf;
    // The caller's name may fill the whole array, and the strcmp calls below need a terminator.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    const int h = std::abs(static_cast<int>(lf->lfHeight));
    const bool systemFace = f->lf.lfFaceName[0] == 0 || std::strcmp(f->lf.lfFaceName, "System") == 0 ||
                            std::strcmp(f->lf.lfFaceName, "Terminal") == 0;
    // The system font is used at its own height or when no height is given. "System" at another
    // height has system false and keeps the requested size in pixelHeight. The sign of the height
    // plays no part.
    f->system = systemFace && (h == 0 || h == kSystemFontHeight);
    f->pixelHeight = h == 0 ? kSystemFontHeight : h;
    return AddObject(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face)
{
    // Zero-filling matters for the name: strncpy below copies at most LF_FACESIZE - 1 bytes, so
    // the last one stays a terminator. A null face leaves the name empty, which counts as the
    // system face.
    LOGFONT lf{};
    lf.lfHeight = static_cast<std::int16_t>(height);
    lf.lfWidth = static_cast<std::int16_t>(width);
    lf.lfEscapement = static_cast<std::int16_t>(escapement);
    lf.lfOrientation = static_cast<std::int16_t>(orientation);
    lf.lfWeight = static_cast<std::int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace {

// Puts `h` in a DC's slot, moving the selection count from the old object.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ h)
{
    // The old count goes down before the new one goes up, so selecting the same object again
    // leaves its count unchanged. h must name a live object, since the lookup below is
    // dereferenced; SelectObject checks this first.
    const HGDIOBJ old = slot;
    if (Object* o = FindObject(old)) --o->selected;
    slot = h;
    ++FindObject(h)->selected;
    return old;
}

} // namespace

// Pens, brushes, fonts and bitmaps return the handle they replace, so the caller can select it
// back. Zero means failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DcObj* dc = FindDC(hdc);
    Object* o = FindObject(h);
    if (!dc || !o) return 0;
    switch (o->kind) {
    case Kind::Pen: return Swap(dc->st.pen, h);
    case Kind::Brush: return Swap(dc->st.brush, h);
    case Kind::Font: return Swap(dc->st.font, h);
    // The result here is the value of SelectClipRgn, not the handle of a previous region.
    case Kind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(hdc, h));
    case Kind::Bitmap: {
        if (dc->type != DcType::Memory) return 0;
        // A bitmap lives in one DC at a time (the default one excepted).
        if (o->selected > 0 && !o->stock && dc->st.bitmap != h) return 0;
        const HGDIOBJ old = Swap(dc->st.bitmap, h);
        // The clip is cached, and the new bitmap may differ in size from the old one.
        InvalidateClip(*dc);
        return old;
    }
    case Kind::LogPalette: return SelectPalette(hdc, h, FALSE);
    default: return 0;
    }
}

// A selected object is refused because a DC still holds its handle; it has to be deselected first.
// DCs are refused here as well.
BOOL DeleteObject(HGDIOBJ h)
{
    Object* o = FindObject(h);
    if (!o || o->kind == Kind::DC || o->stock || o->selected > 0) return FALSE;
    RemoveObject(h);
    return TRUE;
}

// Clearing the flag marks a palette as not realised. Other kinds have no such state, so the call
// succeeds and changes nothing.
BOOL UnrealizeObject(HGDIOBJ h)
{
    Object* o = FindObject(h);
    if (!o) return FALSE;
    if (o->kind == Kind::LogPalette) static_cast<PaletteObj*>(o)->realized = false;
    return TRUE;
}

namespace {

// A null buffer asks for the full size. Otherwise the copy is cut to the smaller size: with 14
// bytes to give and room for 10, it copies and returns 10. A zero or negative size copies nothing.
int CopyOut(const void* src, int have, int size, void* out)
{
    if (!out) return have;
    const int n = std::min(have, size);
    if (n <= 0) return 0;
    std::memcpy(out, src, static_cast<std::size_t>(n));
    return n;
}

} // namespace

int GetObject(HGDIOBJ h, int size, void FAR* out)
{
    Object* o = FindObject(h);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Pen: {
        auto* p = static_cast<PenObj*>(o);
        LOGPEN lp{static_cast<UINT>(p->style), POINT{static_cast<std::int16_t>(p->width), 0}, p->color};
        return CopyOut(&lp, sizeof lp, size, out);
    }
    case Kind::Brush: {
        auto* b = static_cast<BrushObj*>(o);
        LOGBRUSH lb{static_cast<UINT>(b->style), b->color, static_cast<std::int16_t>(b->hatch)};
        return CopyOut(&lb, sizeof lb, size, out);
    }
    case Kind::Font: return CopyOut(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONT), size, out);
    case Kind::LogPalette: {
        // For a palette the caller gets the number of entries, not the entries themselves.
        const WORD n = static_cast<WORD>(static_cast<PaletteObj*>(o)->entries.size());
        return CopyOut(&n, sizeof n, size, out);
    }
    case Kind::Bitmap: {
        const Surface* s = static_cast<BitmapObj*>(o)->surface.get();
        BITMAP bm{};
        // A bitmap object without a surface reports a zeroed BITMAP. For the row size, 10 pixels
        // at 4 bits make (40 + 15) / 16 = 3 words, or 6 bytes.
        if (s) {
            bm.bmWidth = static_cast<std::int16_t>(s->width);
            bm.bmHeight = static_cast<std::int16_t>(s->height);
            // Rows as GetBitmapBits gives them: padded to 2 bytes.
            bm.bmWidthBytes = static_cast<std::int16_t>(((s->width * s->bitsPerPixel + 15) / 16) * 2);
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<BYTE>(s->bitsPerPixel);
        }
        return CopyOut(&bm, sizeof bm, size, out);
    }
    default: return 0;
    }
}
