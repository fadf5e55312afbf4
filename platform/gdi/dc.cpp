// Device contexts: creation, state, coordinate mapping helpers and saved
// states; the screen, surface DCs, the virtual printer and device caps.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/system.h"

namespace ts::gdi {

namespace {

// The one screen surface, built on first use. InitScreen moves each new picture into this same
// object, so display DCs that keep its address as their target stay valid when the mode changes.
Surface& ScreenObject()
{
    static Surface s;
    return s;
}
bool g_screenReady = false;
int g_screenBpp = 24;
PrinterSettings g_printer;

// round(a * b / c), halves away from zero.
long long MulDivRound(long long a, long long b, long long c)
{
    // A zero extent yields 0 here, so a mapped coordinate falls back to its origin and nothing
    // divides by zero.
    if (c == 0) return 0;
    const long long n = a * b;
    // Division truncates toward zero, so half the divisor is first added in the direction of the
    // result's sign: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives (-5 - 1) / 2 = -3.
    return ((n < 0) != (c < 0)) ? (n - c / 2) / c : (n + c / 2) / c;
}

// Mapped coordinates stay within +-2^28, so that sums and differences of
// device coordinates never overflow.
int Bounded(long long v)
{
    constexpr long long kLimit = 1ll << 28;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Counts one more DC state, live or saved, that refers to the object. A handle that finds no
// object is ignored, and every Hold needs one matching Drop.
void Hold(HGDIOBJ h)
{
    if (Object* o = FindObject(h)) ++o->selected;
}
void Drop(HGDIOBJ h)
{
    if (Object* o = FindObject(h)) --o->selected;
}

// Must cover the same five handles as ReleaseDcState, or the counts drift apart.
void HoldState(const DcState& st)
{
    Hold(st.pen);
    Hold(st.brush);
    Hold(st.font);
    Hold(st.palette);
    Hold(st.bitmap);
}

// The caller sets the type first, because InitDcState gives memory DCs a bitmap and other types
// none.
HDC NewDC(std::unique_ptr<DcObj> dc)
{
    InitDcState(*dc);
    return AddObject(std::move(dc));
}

} // namespace

void InitDcState(DcObj& dc)
{
    EnsureStockObjects();
    // The old holds are given back before the next line overwrites the handles; afterwards nothing
    // would tell which counts to lower.
    ReleaseDcState(dc.st);
    dc.st = DcState{};
    dc.st.pen = Stock(BLACK_PEN);
    dc.st.brush = Stock(WHITE_BRUSH);
    dc.st.font = Stock(SYSTEM_FONT);
    dc.st.palette = Stock(DEFAULT_PALETTE);
    // A memory DC starts with a stock bitmap selected, since TargetOf finds its surface through
    // this handle.
    if (dc.type == DcType::Memory) dc.st.bitmap = Stock(-1);
    HoldState(dc.st);
    InvalidateClip(dc);
}

void ReleaseDcState(DcState& st)
{
    Drop(st.pen);
    Drop(st.brush);
    Drop(st.font);
    Drop(st.palette);
    Drop(st.bitmap);
    // The handles are cleared so that releasing the same state again does not drop holds it no
    // longer has.
    st.pen = st.brush = st.font = st.palette = st.bitmap = 0;
}

// The surface drawing goes to, or null when there is none. A memory DC looks up its selected
// bitmap on each call, so a newly selected one takes effect at once. An information context yields
// null even though its target is set, which keeps drawing calls off it while GetDeviceCaps still
// reads the target directly.
Surface* TargetOf(DcObj& dc)
{
    if (dc.type == DcType::Memory) {
        BitmapObj* b = FindBitmap(dc.st.bitmap);
        return b ? b->surface.get() : nullptr;
    }
    if (dc.type == DcType::Info) return nullptr;
    return dc.target;
}

// To be called after a change to the origin, the visible region or the state's clip region; the
// next ClipOf then rebuilds the cache.
void InvalidateClip(DcObj& dc) { dc.clipDirty = true; }

// The drawable area in surface coordinates: the surface's bounds cut by the visible region and by
// the state's clip region. The reference points into the DC and its contents change with the next
// rebuild. Without a surface the result is empty.
const Region& ClipOf(DcObj& dc)
{
    Surface* s = TargetOf(dc);
    const int w = s ? s->width : 0, h = s ? s->height : 0;
    // The size is compared as well as the flag, because a memory DC's surface can change with its
    // bitmap.
    if (!dc.clipDirty && dc.clipW == w && dc.clipH == h) return dc.clipCache;
    Region r = Region::FromRect(0, 0, w, h);
    if (dc.visible) r = Region::Combine(r, *dc.visible, RegionOp::And);
    if (dc.st.clip) {
        // The state's clip is relative to the DC origin, unlike the visible region, so a copy is
        // shifted: with originX 100, columns 0 to 10 become 100 to 110. The stored one stays
        // unshifted for later origins.
        Region c = *dc.st.clip;
        c.offset(dc.originX, dc.originY);
        r = Region::Combine(r, c, RegionOp::And);
    }
    dc.clipCache = std::move(r);
    dc.clipDirty = false;
    dc.clipW = w;
    dc.clipH = h;
    return dc.clipCache;
}

// Logical to surface coordinate: take off the window origin, scale by viewport over window extent,
// then add the viewport origin and the DC origin. With window origin 10, extents 100 to 200,
// viewport origin 5 and DC origin 30, x = 20 gives 10 * 200 / 100 + 5 + 30 = 55.
int MapX(const DcObj& dc, int x)
{
    const DcState& s = dc.st;
    return Bounded(MulDivRound(static_cast<long long>(x) - s.winOrgX, s.vpExtX, s.winExtX) + s.vpOrgX + dc.originX);
}
int MapY(const DcObj& dc, int y)
{
    const DcState& s = dc.st;
    return Bounded(MulDivRound(static_cast<long long>(y) - s.winOrgY, s.vpExtY, s.winExtY) + s.vpOrgY + dc.originY);
}
// Undoes MapX in reverse order; 55 in the example there returns to 20. Rounding can lose the exact
// value when the mapping shrinks: with extents 200 to 100 and zero origins, 1 maps to 1, which
// comes back as 2.
int UnmapX(const DcObj& dc, int x)
{
    const DcState& s = dc.st;
    return Bounded(MulDivRound(static_cast<long long>(x) - dc.originX - s.vpOrgX, s.winExtX, s.vpExtX) + s.winOrgX);
}
int UnmapY(const DcObj& dc, int y)
{
    const DcState& s = dc.st;
    return Bounded(MulDivRound(static_cast<long long>(y) - dc.originY - s.vpOrgY, s.winExtY, s.vpExtY) + s.winOrgY);
}
// Lengths are scaled without any origin. The sign survives, so a mirrored axis gives a negative
// result and callers that need a size take the absolute value.
int ScaleX(const DcObj& dc, int len) { return Bounded(MulDivRound(len, dc.st.vpExtX, dc.st.winExtX)); }
int ScaleY(const DcObj& dc, int len) { return Bounded(MulDivRound(len, dc.st.vpExtY, dc.st.winExtY)); }
// Unlike ScaleX, the way back to logical units drops the sign.
int UnscaleX(const DcObj& dc, int len) { return Bounded(std::llabs(MulDivRound(len, dc.st.winExtX, dc.st.vpExtX))); }
int UnscaleY(const DcObj& dc, int len) { return Bounded(std::llabs(MulDivRound(len, dc.st.winExtY, dc.st.vpExtY))); }

IntRect MapRect(const DcObj& dc, int l, int t, int r, int b)
{
    IntRect o{MapX(dc, l), MapY(dc, t), MapX(dc, r), MapY(dc, b)};
    // A mirrored axis or corners given in reverse would leave the edges swapped; after this left
    // <= right and top <= bottom hold.
    if (o.left > o.right) std::swap(o.left, o.right);
    if (o.top > o.bottom) std::swap(o.top, o.bottom);
    return o;
}

// ---- the screen and surface DCs -------------------------------------------

bool InitScreen(int width, int height, int bpp)
{
    // An unsupported depth is refused before the palette or the current screen is touched.
    if (bpp != 24 && bpp != 8 && bpp != 4) return false;
    // The palette is reset for the new depth first, as the surface is then made with it.
    ResetSystemPalette(bpp);
    auto s = MakeSurface(width, height, bpp, SystemPalette());
    if (!s) return false;
    ScreenObject() = std::move(*s);
    g_screenReady = true;
    g_screenBpp = bpp;
    kernel::SetSystemMetric(SM_CXSCREEN, width);
    kernel::SetSystemMetric(SM_CYSCREEN, height);
    return true;
}

Surface& Screen()
{
    // The screen is created with InitScreen's default mode if nobody has set one up yet.
    if (!g_screenReady) InitScreen();
    return ScreenObject();
}

int ScreenDepth()
{
    // Called for its effect: g_screenBpp describes the real screen only once that exists.
    Screen();
    return g_screenBpp;
}

// The DC borrows the surface and does not own it, so the surface must outlive the DC. The region
// behind `visible` is taken over by value; a handle that finds no region leaves the surface's
// bounds as the limit.
HDC CreateSurfaceDC(Surface* surface, int originX, int originY, HRGN visible)
{
    if (!surface) return 0;
    auto dc = std::make_unique<DcObj>();
    dc->type = DcType::Surface;
    dc->target = surface;
    dc->originX = originX;
    dc->originY = originY;
    if (RegionObj* r = FindRegion(visible)) dc->visible = r->rgn;
    return NewDC(std::move(dc));
}

bool SetSurfaceDCOrigin(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return false;
    dc->originX = x;
    dc->originY = y;
    // The cached clip includes the state's clip shifted by the old origin, so it has to be
    // rebuilt.
    InvalidateClip(*dc);
    return true;
}

bool SetSurfaceDCVisible(HDC hdc, HRGN visible)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return false;
    // A handle that finds no region lifts the restriction instead of failing.
    if (RegionObj* r = FindRegion(visible))
        dc->visible = r->rgn;
    else
        dc->visible.reset();
    InvalidateClip(*dc);
    return true;
}

// Back to the default state with no saved levels; target, origin and visible region are kept.
// Saved states hold their objects too, so each is released before the list is cleared.
bool ResetSurfaceDC(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return false;
    for (DcState& s : dc->saved) ReleaseDcState(s);
    dc->saved.clear();
    InitDcState(*dc);
    return true;
}

bool ReleaseSurfaceDC(HDC hdc) { return DeleteDC(hdc) != FALSE; }

Surface* SurfaceOfDC(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? TargetOf(*dc) : nullptr;
}

Surface* SurfaceOfBitmap(HBITMAP bmp)
{
    BitmapObj* b = FindBitmap(bmp);
    return b ? b->surface.get() : nullptr;
}

void SetPrinterSettings(const PrinterSettings& s) { g_printer = s; }
PrinterSettings GetPrinterSettings() { return g_printer; }

bool ClearPrinterPage(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    // An information context made for a printer also owns a page, but its type is not Printer and
    // it is refused here.
    if (!dc || dc->type != DcType::Printer || !dc->page) return false;
    // The page has 24 bits per pixel, so bytes of 0xFF make it white.
    std::fill(dc->page->bits.begin(), dc->page->bits.end(), 0xFF);
    return true;
}

DWORD DialogBaseUnits() { return static_cast<DWORD>(MAKELONG(kSystemFontWidth, kSystemFontHeight)); }

} // namespace ts::gdi

using namespace ts::gdi;

namespace {

// Width and height of a paper in tenths of a millimetre, or false.
bool PaperSize(std::int16_t paper, int& w, int& h)
{
    switch (paper) {
    case DMPAPER_LETTER: w = 2159, h = 2794; return true;
    case DMPAPER_LEGAL: w = 2159, h = 3556; return true;
    case DMPAPER_A3: w = 2970, h = 4200; return true;
    case DMPAPER_A4: w = 2100, h = 2970; return true;
    case DMPAPER_A5: w = 1480, h = 2100; return true;
    case DMPAPER_B4: w = 2570, h = 3640; return true;
    case DMPAPER_B5: w = 1820, h = 2570; return true;
    // The sizes stay as they were, so PageSize goes on with its zeros and may try the explicit
    // width and length.
    default: return false;
    }
}

// The page of a printer DC: the printer's own, or the DEVMODE's paper and
// orientation at the printer's resolution.
void PageSize(const PrinterSettings& ps, const DEVMODE* mode, int& w, int& h)
{
    w = ps.width;
    h = ps.height;
    if (!mode) return;
    int tw = 0, th = 0;
    // A known paper code wins over explicit measures, which count only when both width and length
    // are flagged as present.
    const bool named = (mode->dmFields & DM_PAPERSIZE) && PaperSize(mode->dmPaperSize, tw, th);
    if (!named && (mode->dmFields & DM_PAPERLENGTH) && (mode->dmFields & DM_PAPERWIDTH)) {
        tw = mode->dmPaperWidth;
        th = mode->dmPaperLength;
    }
    if (tw > 0 && th > 0) {
        const int dpi = ps.dpi > 0 ? ps.dpi : 300;
        // There are 254 tenths of a millimetre to the inch, and 127 rounds to nearest. A4 at 300
        // dpi: (2100 * 300 + 127) / 254 = 2480 wide and (2970 * 300 + 127) / 254 = 3508 high.
        w = static_cast<int>((static_cast<long long>(tw) * dpi + 127) / 254);
        h = static_cast<int>((static_cast<long long>(th) * dpi + 127) / 254);
    }
    // Applied last, so landscape turns the printer's own page as well when no paper was given.
    if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) std::swap(w, h);
}

// "DISPLAY" in any letter case gives a DC on the shared screen; any other driver name, or none,
// gives a printer DC with a page surface of its own.
HDC MakeDeviceDC(LPCSTR driver, DcType displayType, const DEVMODE* mode)
{
    if (driver && strcasecmp(driver, "DISPLAY") == 0) {
        auto dc = std::make_unique<DcObj>();
        dc->type = displayType;
        dc->target = &Screen();
        const HDC h = AddObject(std::move(dc));
        // The pointer has been moved into the object table, so the DC is reached through its new
        // handle.
        if (h) InitDcState(*FindDC(h));
        return h;
    }
    int pageW = 0, pageH = 0;
    PageSize(GetPrinterSettings(), mode, pageW, pageH);
    auto page = MakeSurface(pageW, pageH, 24, nullptr);
    if (!page) return 0;
    std::fill(page->bits.begin(), page->bits.end(), 0xFF);
    auto dc = std::make_unique<DcObj>();
    dc->type = displayType == DcType::Info ? DcType::Info : DcType::Printer;
    // The raw pointer must be taken before the move below empties `page`.
    dc->target = page.get();
    dc->page = std::move(page);
    const HDC h = AddObject(std::move(dc));
    if (h) InitDcState(*FindDC(h));
    return h;
}

} // namespace

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void FAR* initData)
{
    return MakeDeviceDC(driver, DcType::Surface, static_cast<const DEVMODE*>(initData));
}
// An information context answers GetDeviceCaps and text metrics like a DC
// and draws nothing.
HDC CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void FAR* initData)
{
    return MakeDeviceDC(driver, DcType::Info, static_cast<const DEVMODE*>(initData));
}

// A memory DC with the depth of the given DC, or of the screen for a null handle. A source DC
// without a surface, such as an information context, also falls back to the screen's depth.
HDC CreateCompatibleDC(HDC hdc)
{
    int depth = ScreenDepth();
    if (hdc) {
        DcObj* src = FindDC(hdc);
        if (!src) return 0;
        // The depth recorded in the source memory DC is passed on, whatever bitmap it has selected
        // now.
        if (src->type == DcType::Memory)
            depth = src->depthOf;
        else if (src->type == DcType::Printer)
            depth = 24;
        else if (Surface* s = TargetOf(*src))
            depth = s->bitsPerPixel;
    }
    auto dc = std::make_unique<DcObj>();
    dc->type = DcType::Memory;
    dc->depthOf = depth;
    const HDC h = AddObject(std::move(dc));
    if (h) InitDcState(*FindDC(h));
    return h;
}

BOOL DeleteDC(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return FALSE;
    // The holds of all saved levels and of the live state are given back while the DC can still be
    // read.
    for (DcState& s : dc->saved) ReleaseDcState(s);
    ReleaseDcState(dc->st);
    RemoveObject(hdc);
    return TRUE;
}

// Returns the new level, counted from 1, which RestoreDC accepts; 0 means failure.
int SaveDC(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    // The copy holds its objects too.
    const DcState& st = dc->saved.back();
    for (HGDIOBJ h : {st.pen, st.brush, st.font, st.palette, st.bitmap})
        if (Object* o = FindObject(h)) ++o->selected;
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return FALSE;
    const int n = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest: with three saved levels, -1 means 3 and -2 means
    // 2. Zero and levels out of range are refused before anything changes.
    const int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return FALSE;
    // Levels above the wanted one are discarded, each giving back its holds.
    while (static_cast<int>(dc->saved.size()) > level) {
        ReleaseDcState(dc->saved.back());
        dc->saved.pop_back();
    }
    ReleaseDcState(dc->st);
    // The saved copy's holds pass to the live state with the move, so nothing is held or dropped
    // here.
    dc->st = std::move(dc->saved.back());
    dc->saved.pop_back();
    InvalidateClip(*dc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    // Judged by the page and not by the type, so an information context for a printer answers as a
    // printer.
    const bool printer = dc->page != nullptr;
    const PrinterSettings ps = GetPrinterSettings();
    int bpp = 24, w = 0, h = 0;
    if (printer) {
        w = dc->page->width;
        h = dc->page->height;
    } else if (dc->type == DcType::Memory) {
        // A memory DC reports its own depth but the screen's size, not that of its bitmap.
        bpp = dc->depthOf;
        w = Screen().width;
        h = Screen().height;
    } else if (dc->target) {
        bpp = dc->target->bitsPerPixel;
        w = dc->target->width;
        h = dc->target->height;
    }
    const int dpi = printer ? ps.dpi : 96;
    const bool palette = !printer && bpp <= 8 && bpp > 1;
    switch (index) {
    case DRIVERVERSION: return 0x300;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 per inch, in whole numbers: 1024 pixels at 96 dpi give 1024 *
    // 254 / 960 = 270.
    case HORZSIZE: return w * 254 / (dpi * 10);
    case VERTSIZE: return h * 254 / (dpi * 10);
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return bpp;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 2;
    case NUMCOLORS: return bpp == 8 ? 20 : (bpp <= 4 ? (1 << bpp) : -1);
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspects above: the root of 36 * 36 + 36 * 36 is about 51.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dpi;
    case LOGPIXELSY: return dpi;
    case SIZEPALETTE: return palette ? (1 << bpp) : 0;
    case NUMRESERVED: return palette ? (bpp == 8 ? 20 : 2) : 0;
    case COLORRES: return palette ? 18 : 24;
    case RASTERCAPS: {
        int caps = RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
        // Printers offer plain bit-block transfers only when their settings say so.
        if (!printer || ps.bitblt) caps |= RC_BITBLT;
        if (palette) caps |= RC_PALETTE;
        return caps;
    }
    default: return 0;
    }
}

DWORD GetDCOrg(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    // Each coordinate is cut to 16 bits, x in the low word and y in the high one.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->originX), static_cast<WORD>(dc->originY)));
}
