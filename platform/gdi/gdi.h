// The graphics engine: device contexts, drawing objects, raster operations,
// block transfers, DIB transfer, palettes, regions and text.
//
// Everything draws into our own framebuffers (platform/gdi/surface.h): the
// virtual screen, memory bitmaps and printer pages. All GDI objects (DCs
// included) share one handle table, lowest free handle first. The calls take
// no lock of their own: they come from whichever thread holds the baton (a
// task, or the system thread between tasks).
//
// Coordinates
// - Logical to device: dx = round((lx - windowOrg.x) * viewportExt.x /
//   windowExt.x) + viewportOrg.x (the same for y), rounded to nearest with
//   halves away from zero; MM_TEXT has both extents 1. The DC's own device
//   origin (a window's client origin on the screen) is added after that.
// - SelectClipRgn and the visible region of a window DC take device
//   coordinates (the clip region relative to the DC origin, the visible region
//   in surface coordinates); IntersectClipRect and ExcludeClipRect take
//   logical ones. Drawing is clipped to visible region AND clip region AND the
//   surface.
//
// Inclusion rules (every test of the layer relies on them)
// - LineTo(x, y) draws from the current position up to but NOT including
//   (x, y). A polyline draws each vertex once (as the start of its segment);
//   its last point is not drawn. Lines are stepped along the major axis from
//   the start point, the minor coordinate rounded to nearest (Bresenham).
// - Pens of width w > 1 stamp a w x w square centred on each line pixel
//   (columns x - w/2 .. x - w/2 + w - 1); every pixel of the stroke is
//   painted once. A pen's width is in logical units (scaled by the mapping
//   when above 1). Dashed and dotted styles draw solid.
// - Rectangle(l, t, r, b) with a pen covers columns l..r-1 and rows t..b-1:
//   the border (w pixels thick) lies inside that box, the brush fills what is
//   inside the border. With NULL_PEN the brush fills columns l..r-2 and rows
//   t..b-2: one pixel short on the right and bottom.
// - Ellipse(l, t, r, b) is the set of pixel centres (x, y) with
//   ((x - cx) / a)^2 + ((y - cy) / b)^2 <= 1, cx = (l + r - 1) / 2,
//   cy = (t + b - 1) / 2, a = (r - l) / 2, b = (b - t) / 2, widened so that
//   the middle column(s) span rows t..b-1 and the middle row(s) columns
//   l..r-1: inscribed in the same box as Rectangle, touching all four
//   sides. A pen of width w draws the pixels of that set that are not in
//   the 4-connected interior of the ellipse inscribed in the box shrunk by
//   w - 1 on each side; the brush fills that interior. With NULL_PEN the
//   box is first shrunk by one on the right and bottom, as for Rectangle.
//   CreateEllipticRgn gives exactly the pixel set of the filled ellipse.
// - Polygons and polygon regions cover the pixels whose centre
//   (x + 0.5, y + 0.5) lies inside the outline (WINDING: non-zero winding
//   number; ALTERNATE: odd crossings). A polygon's outline is the set of
//   pixels of the closed polyline through its points; the brush fills the
//   covered pixels not on the outline.
// - FillRect, InvertRect and PatBlt cover columns l..r-1 and rows t..b-1;
//   FrameRect draws the one-pixel border of that box.
// - Rectangle, Ellipse, Polygon and a single line paint every pixel they
//   cover exactly once (a polyline paints each segment on its own), and a
//   figure drawn twice with R2_NOTXORPEN or R2_XORPEN leaves the surface as
//   it was.
//
// Colours
// - On 24-bit surfaces a COLORREF is the pixel. On indexed surfaces an RGB
//   colour becomes the nearest (squared distance, lowest index on ties) of the
//   colours the DC can reach: the static colours and the system palette
//   entries its selected palette was realised to (with the default palette
//   or a palette not realised yet: every system palette entry).
//   PALETTEINDEX(i) is entry i of the selected palette, PALETTERGB the
//   nearest entry of the selected palette.
// - Raster operations work on pixel values (RGB bits on 24-bit surfaces,
//   index bits on indexed ones).
// - Colour to monochrome: DIB and colour drawing into a 1-bit surface picks
//   white when the luminance (30 R + 59 G + 11 B) / 100 is 128 or more, else
//   black. BitBlt from a colour DC to a monochrome one makes pixels equal to
//   the source DC's background colour white and all others black;
//   monochrome to colour maps 0 to the destination's text colour and 1 to
//   its background colour, as do monochrome pattern brushes.
// - Pattern brushes are aligned so that pattern pixel (0, 0) falls on the DC
//   origin plus the brush origin (SetBrushOrg, device units), repeating every
//   8 pixels.
//
// Palettes
// - Screens of 8 and 4 bits have a system palette: 256 entries with 20 static
//   colours (indices 0-9 and 246-255), or 16 entries with 2 static colours
//   (black at 0, white at 15; the rest start as the standard 16 colours).
// - RealizePalette in the foreground gives the palette's entries the free
//   system entries in order (exact matches of static colours or of entries
//   already claimed by the same realisation are shared); in the background it
//   only takes entries no foreground palette holds and maps the rest to the
//   nearest existing colour. It returns the number of system palette entries
//   whose colour changed.
//
// Text
// - The system font is the Shinonome 16-dot bitmap font: single-byte
//   characters (ASCII and half-width katakana 0xA1-0xDF) 8 x 16, double-byte
//   Shift-JIS characters 16 x 16 (JIS X 0208; the vendor rows have no
//   glyphs and draw as blank cells). A font asked for with no face name or
//   "System" and a height of 0 or 16 is the system font; any other is IPA
//   Gothic scaled through FreeType (a positive height is the cell height, a
//   negative one the em height), drawn without anti-aliasing; weight, italic
//   and width are not applied. Text ignores the raster operation and is not
//   scaled by the mapping; OPAQUE fills each text cell with the background
//   colour first.
#pragma once

#include "platform/kernel/types.h"

// ---- raster operations ----------------------------------------------------
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;

// ---- background, mapping, polygons ----------------------------------------
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// ---- regions --------------------------------------------------------------
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// ---- stock objects --------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// ---- pens and brushes -----------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::int16_t lbHatch;
};
using LPLOGPEN = LOGPEN*;
using LPLOGBRUSH = LOGBRUSH*;

// ---- bitmaps and DIBs -----------------------------------------------------
struct BITMAP {
    std::int16_t bmType;
    std::int16_t bmWidth;
    std::int16_t bmHeight;
    std::int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void FAR* bmBits;
};

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
using LPBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

// ---- palettes -------------------------------------------------------------
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
using LPLOGPALETTE = LOGPALETTE*;
using LPPALETTEENTRY = PALETTEENTRY*;

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

// ---- device capabilities --------------------------------------------------
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int RASTERCAPS = 38;

constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// ---- text -----------------------------------------------------------------
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE OEM_CHARSET = 255;
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    std::int16_t lfHeight;
    std::int16_t lfWidth;
    std::int16_t lfEscapement;
    std::int16_t lfOrientation;
    std::int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    std::int16_t tmHeight;
    std::int16_t tmAscent;
    std::int16_t tmDescent;
    std::int16_t tmInternalLeading;
    std::int16_t tmExternalLeading;
    std::int16_t tmAveCharWidth;
    std::int16_t tmMaxCharWidth;
    std::int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    std::int16_t tmOverhang;
    std::int16_t tmDigitizedAspectX;
    std::int16_t tmDigitizedAspectY;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// ---- device contexts ------------------------------------------------------
// CreateDC("DISPLAY", ...) gives a DC on the whole screen; any other driver
// gives a DC on a fresh page of the virtual printer (platform/gdi/surface_dc.h).
// A printer's initData, when given, is a DEVMODE: DM_PAPERSIZE picks one of
// the paper sizes below (DM_PAPERLENGTH and DM_PAPERWIDTH a size of its own,
// in tenths of a millimetre), measured at the printer's resolution;
// DM_ORIENTATION with DMORIENT_LANDSCAPE turns the page. Without them the
// page has the printer's own size. Copies are the program's to print.
struct DEVMODE {
    char dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    std::int16_t dmOrientation;
    std::int16_t dmPaperSize;
    std::int16_t dmPaperLength;
    std::int16_t dmPaperWidth;
    std::int16_t dmScale;
    std::int16_t dmCopies;
};
constexpr DWORD DM_ORIENTATION = 0x0001;
constexpr DWORD DM_PAPERSIZE = 0x0002;
constexpr DWORD DM_PAPERLENGTH = 0x0004;
constexpr DWORD DM_PAPERWIDTH = 0x0008;
constexpr DWORD DM_COPIES = 0x0100;
constexpr std::int16_t DMORIENT_PORTRAIT = 1;
constexpr std::int16_t DMORIENT_LANDSCAPE = 2;
constexpr std::int16_t DMPAPER_LETTER = 1; // 8.5 x 11 in
constexpr std::int16_t DMPAPER_LEGAL = 5; // 8.5 x 14 in
constexpr std::int16_t DMPAPER_A3 = 8; // 297 x 420 mm
constexpr std::int16_t DMPAPER_A4 = 9; // 210 x 297 mm
constexpr std::int16_t DMPAPER_A5 = 11; // 148 x 210 mm
constexpr std::int16_t DMPAPER_B4 = 12; // 257 x 364 mm
constexpr std::int16_t DMPAPER_B5 = 13; // 182 x 257 mm
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void FAR* initData);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const void FAR* initData);
// A memory DC with the same depth as `hdc` (the screen when 0), holding a
// 1 x 1 monochrome bitmap until another is selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);  // saved < 0: relative to the latest
int GetDeviceCaps(HDC hdc, int index);
// Where device point (0, 0) of the DC lies on its surface, MAKELONG(x, y).
DWORD GetDCOrg(HDC hdc);

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);  // regions: returns the region type
BOOL DeleteObject(HGDIOBJ obj);  // FALSE for stock objects and objects selected somewhere
HGDIOBJ GetStockObject(int index);
int GetObject(HGDIOBJ obj, int size, void FAR* out);
BOOL UnrealizeObject(HGDIOBJ obj);

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int x, int y);  // previous value, MAKELONG(x, y)
DWORD SetWindowExt(HDC hdc, int x, int y);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD SetViewportExt(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD GetWindowExt(HDC hdc);
DWORD GetViewportOrg(HDC hdc);
DWORD GetViewportExt(HDC hdc);
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy);
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT FAR* old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT FAR* old);
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE FAR* old);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE FAR* old);
BOOL LPtoDP(HDC hdc, POINT FAR* pts, int count);
BOOL DPtoLP(HDC hdc, POINT FAR* pts, int count);

int SelectClipRgn(HDC hdc, HRGN rgn);  // a copy is kept; 0 removes the clip region
int IntersectClipRect(HDC hdc, int l, int t, int r, int b);
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b);
int GetClipBox(HDC hdc, RECT FAR* rc);  // logical coordinates
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT FAR* rc);  // any part of the logical rectangle
int OffsetClipRgn(HDC hdc, int dx, int dy);     // logical units

int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
DWORD SetBrushOrg(HDC hdc, int x, int y);
DWORD GetBrushOrg(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF c);

// ---- objects --------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN FAR* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bmp);  // the top-left 8 x 8 pixels, copied
HBRUSH CreateBrushIndirect(const LOGBRUSH FAR* lb);
HBRUSH CreateHatchBrush(int style, COLORREF color);

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR* bits);
HBITMAP CreateBitmapIndirect(const BITMAP FAR* bm);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER FAR* header, DWORD init, const void FAR* bits,
                       const BITMAPINFO FAR* info, UINT usage);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
LONG GetBitmapBits(HBITMAP bmp, LONG bytes, void FAR* out);
LONG SetBitmapBits(HBITMAP bmp, DWORD bytes, const void FAR* bits);

HPALETTE CreatePalette(const LOGPALETTE FAR* lp);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY FAR* out);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY FAR* in);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY FAR* out);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c);
BOOL ResizePalette(HPALETTE pal, UINT count);

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT FAR* lf);

// ---- regions --------------------------------------------------------------
HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const RECT FAR* rc);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreateEllipticRgnIndirect(const RECT FAR* rc);
HRGN CreatePolygonRgn(const POINT FAR* pts, int count, int fillMode);
void SetRectRgn(HRGN rgn, int l, int t, int r, int b);
// dest = a op b (b ignored for RGN_COPY); returns the type of dest, or ERROR
// (dest unchanged) when a handle is not a region.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int op);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT FAR* rc);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT FAR* rc);
BOOL EqualRgn(HRGN a, HRGN b);
// Region painting maps the region (logical coordinates) to the device; the
// frame width and height are logical units too.
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);

// ---- drawing --------------------------------------------------------------
DWORD MoveTo(HDC hdc, int x, int y);  // previous position, MAKELONG(x, y)
BOOL MoveToEx(HDC hdc, int x, int y, POINT FAR* old);
DWORD GetCurrentPosition(HDC hdc);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT FAR* pts, int count);
BOOL Polygon(HDC hdc, const POINT FAR* pts, int count);
BOOL Rectangle(HDC hdc, int l, int t, int r, int b);
BOOL Ellipse(HDC hdc, int l, int t, int r, int b);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);  // the colour set, or (COLORREF)-1 outside
COLORREF GetPixel(HDC hdc, int x, int y);  // (COLORREF)-1 outside the clip
// The user-interface fill calls take device-independent RECTs (logical units).
int FillRect(HDC hdc, const RECT FAR* rc, HBRUSH brush);
int FrameRect(HDC hdc, const RECT FAR* rc, HBRUSH brush);
void InvertRect(HDC hdc, const RECT FAR* rc);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// Stretching samples the nearest source pixel: destination offset i reads
// source offset floor(i * sw / w). When a block shrinks in BLACKONWHITE (the
// default) or WHITEONBLACK mode, each destination pixel is instead the AND
// or the OR of the pixel values of source offsets floor(i * sw / w) ..
// floor((i + 1) * sw / w) - 1; COLORONCOLOR always samples. Extents of
// opposite signs mirror; a block with a negative extent -n at x covers
// x - n + 1 .. x.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);

// ---- DIB transfer ---------------------------------------------------------
// Rows of a DIB are bottom-up (biHeight > 0) or top-down (biHeight < 0),
// each padded to 4 bytes. Depths 1, 4, 8 (with a colour table of biClrUsed
// or 2^depth entries), 24 (B, G, R) and 32 (B, G, R, unused); BI_RLE8 and
// BI_RLE4 are decoded with every write position checked.
//
// SetDIBits sets `lines` scan lines of the bitmap starting at DIB scan line
// `start` (scan line 0 is the bottom row of a bottom-up DIB).
int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void FAR* bits, const BITMAPINFO FAR* info,
              UINT usage);
// GetDIBits writes `lines` scan lines from `start` into `bits` in the format
// of the header (1, 4, 8, 24 or 32 bits, BI_RGB), filling the colour table
// of indexed formats from the DC's palette (the bitmap's own for indexed
// bitmaps). With bits == null it only completes the header (biSizeImage)
// and the colour table.
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, void FAR* bits, BITMAPINFO FAR* info, UINT usage);
// Draws the w x h block whose bottom-left corner in DIB coordinates is
// (xSrc, ySrc) (origin at the bottom-left of a bottom-up DIB) at (x, y); the
// bits hold scan lines start .. start + lines - 1 only. Returns the number of
// lines given, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int xSrc, int ySrc, UINT start, UINT lines,
                      const void FAR* bits, const BITMAPINFO FAR* info, UINT usage);
// The source block (xSrc, ySrc, sw, sh) is in DIB coordinates as above
// (for a top-down DIB, ySrc counts from its top row, here and in
// SetDIBitsToDevice); extents of opposite signs mirror as for StretchBlt.
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xSrc, int ySrc, int sw, int sh, const void FAR* bits,
                  const BITMAPINFO FAR* info, UINT usage, DWORD rop);

// ---- text -----------------------------------------------------------------
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // MAKELONG(cx, cy)
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE FAR* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC FAR* tm);
int GetTextFace(HDC hdc, int size, LPSTR face);
// Lines break at "\r\n", "\n" and (with DT_WORDBREAK) before a word that
// would pass the right edge, or between any two double-byte characters. A
// 0x08 byte draws the text after it right-aligned in the rectangle (menu
// shortcut labels). "&x" underlines x unless DT_NOPREFIX; "&&" is "&".
// Returns the height of the text drawn; DT_CALCRECT only measures (right
// and bottom of *rc are set).
int DrawText(HDC hdc, LPCSTR text, int count, RECT FAR* rc, UINT format);
