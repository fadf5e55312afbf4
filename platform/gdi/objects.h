// The GDI objects behind the handles, and the one table that holds them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace ts::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, LogPalette, Region, DC };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selected = 0;  // how many DCs hold it now
};

struct PenObj : Object {
    PenObj() : Object(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObj : Object {
    BrushObj() : Object(Kind::Brush) {}
    int style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // Pattern brushes: 8 x 8 colours, or bits for a monochrome pattern
    // (drawn in the DC's text and background colours).
    bool mono = false;
    std::array<COLORREF, 64> pattern{};
    std::array<std::uint8_t, 64> monoBits{};
    // A pattern from an indexed colour bitmap also keeps its pixel values:
    // on a surface of the same depth and palette (a device bitmap on a
    // palette screen) they are painted as they are, like a raw blit, so
    // entries not realised yet do not collapse to their nearest colour.
    int patternBpp = 0;
    std::shared_ptr<Palette> patternPalette;
    std::array<std::uint32_t, 64> patternValues{};
};

struct FontObj : Object {
    FontObj() : Object(Kind::Font) {}
    LOGFONT lf{};
    bool system = true;
    int pixelHeight = 16;
};

struct BitmapObj : Object {
    BitmapObj() : Object(Kind::Bitmap) {}
    std::unique_ptr<Surface> surface;
};

struct PaletteObj : Object {
    PaletteObj() : Object(Kind::LogPalette) {}
    std::vector<PALETTEENTRY> entries;
    std::vector<std::uint8_t> map;  // entry -> system palette index after realisation
    bool realized = false;
    // The system palette's generation at which realising this palette (in the
    // background or not, as `steadyBackground` says) changed nothing; a
    // realisation at that generation again is skipped.
    std::uint64_t steadyAt = 0;
    bool steadyBackground = false;
};

struct RegionObj : Object {
    RegionObj() : Object(Kind::Region) {}
    Region rgn;
};

struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    HBITMAP bitmap = 0;
    int rop2 = R2_COPYPEN;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int mapMode = MM_TEXT;
    int winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    int vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    std::optional<Region> clip;  // DC device coordinates
    int curX = 0, curY = 0;
    int brushOrgX = 0, brushOrgY = 0;
    UINT textAlign = TA_LEFT | TA_TOP;
    bool paletteBackground = false;
};

enum class DcType { Surface, Memory, Printer, Info };

struct DcObj : Object {
    DcObj() : Object(Kind::DC) {}
    DcType type = DcType::Surface;
    Surface* target = nullptr;              // surface and printer DCs
    std::unique_ptr<Surface> page;          // printer DCs own their page
    int depthOf = 24;                       // memory DCs: depth of compatible bitmaps
    int originX = 0, originY = 0;
    std::optional<Region> visible;          // surface coordinates
    DcState st;
    std::vector<DcState> saved;
    // Cached effective clip (surface coordinates).
    bool clipDirty = true;
    Region clipCache;
    int clipW = -1, clipH = -1;
};

// The table.
HGDIOBJ AddObject(std::unique_ptr<Object> obj);
Object* FindObject(HGDIOBJ h);
std::unique_ptr<Object> RemoveObject(HGDIOBJ h);

template <typename T>
T* Find(HGDIOBJ h, Kind k)
{
    Object* o = FindObject(h);
    return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
inline DcObj* FindDC(HDC h) { return Find<DcObj>(h, Kind::DC); }
inline PenObj* FindPen(HPEN h) { return Find<PenObj>(h, Kind::Pen); }
inline BrushObj* FindBrush(HBRUSH h) { return Find<BrushObj>(h, Kind::Brush); }
inline FontObj* FindFont(HFONT h) { return Find<FontObj>(h, Kind::Font); }
inline BitmapObj* FindBitmap(HBITMAP h) { return Find<BitmapObj>(h, Kind::Bitmap); }
inline PaletteObj* FindPalette(HPALETTE h) { return Find<PaletteObj>(h, Kind::LogPalette); }
inline RegionObj* FindRegion(HRGN h) { return Find<RegionObj>(h, Kind::Region); }

HRGN NewRegion(Region r);

// Stock objects are made on first use.
void EnsureStockObjects();
HGDIOBJ Stock(int index);

// A DC in its default state: stock pen, brush, font and palette selected.
void InitDcState(DcObj& dc);
void ReleaseDcState(DcState& st);

// Bits per pixel of the screen (created with the defaults on first use).
int ScreenDepth();

// The surface a DC draws on now.
Surface* TargetOf(DcObj& dc);
// The effective clip in surface coordinates.
const Region& ClipOf(DcObj& dc);
void InvalidateClip(DcObj& dc);

// Logical to surface coordinates and back (origin of the DC included).
int MapX(const DcObj& dc, int x);
int MapY(const DcObj& dc, int y);
int UnmapX(const DcObj& dc, int x);
int UnmapY(const DcObj& dc, int y);
// Logical lengths to device lengths (sign kept).
int ScaleX(const DcObj& dc, int len);
int ScaleY(const DcObj& dc, int len);
// Device lengths to logical lengths, as magnitudes (text extents, metrics).
int UnscaleX(const DcObj& dc, int len);
int UnscaleY(const DcObj& dc, int len);
// A logical rectangle as a normalised surface rectangle.
IntRect MapRect(const DcObj& dc, int l, int t, int r, int b);

// Two coordinates in one DWORD, as the classic calls return them.
inline DWORD PackPoint(int x, int y)
{
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

} // namespace ts::gdi
