// The drawing attributes of a DC: raster operation, colours, modes, text
// alignment and brush origin.
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"

using namespace ts::gdi;

namespace {

// Sets one attribute when `valid`, returning the previous value (0 when the
// DC or the value is refused).
template <typename T>
T Exchange(HDC hdc, T DcState::*field, T value, bool valid)
{
    DcObj* dc = FindDC(hdc);
    // Zero can also be a real old value, black for instance when the field is a colour, so callers
    // cannot tell a refusal from it.
    if (!dc || !valid) return 0;
    const T old = dc->st.*field;
    dc->st.*field = value;
    return old;
}

template <typename T>
T Read(HDC hdc, T DcState::*field)
{
    DcObj* dc = FindDC(hdc);
    return dc ? dc->st.*field : 0;
}

} // namespace

int SetROP2(HDC hdc, int v) { return Exchange(hdc, &DcState::rop2, v, v >= R2_BLACK && v <= R2_WHITE); }
int GetROP2(HDC hdc) { return Read(hdc, &DcState::rop2); }
// Colours are stored as given; they become pixel values when a drawing call passes them through
// its ColourMapper.
COLORREF SetBkColor(HDC hdc, COLORREF c) { return Exchange(hdc, &DcState::bkColor, c, true); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::bkColor); }
COLORREF SetTextColor(HDC hdc, COLORREF c) { return Exchange(hdc, &DcState::textColor, c, true); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::textColor); }
int SetBkMode(HDC hdc, int v) { return Exchange(hdc, &DcState::bkMode, v, v == TRANSPARENT || v == OPAQUE); }
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::bkMode); }
// Transfer combines source pixels for BLACKONWHITE and WHITEONBLACK when it shrinks a block; with
// the other accepted modes it takes the nearest sample.
int SetStretchBltMode(HDC hdc, int v) { return Exchange(hdc, &DcState::stretchMode, v, v >= BLACKONWHITE && v <= 4); }
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DcState::stretchMode); }
int SetPolyFillMode(HDC hdc, int v) { return Exchange(hdc, &DcState::polyFillMode, v, v == ALTERNATE || v == WINDING); }
int GetPolyFillMode(HDC hdc) { return Read(hdc, &DcState::polyFillMode); }
UINT SetTextAlign(HDC hdc, UINT v) { return Exchange(hdc, &DcState::textAlign, v, true); }
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DcState::textAlign); }

// Both coordinates come back packed into one DWORD, so a zero result means either an unknown DC or
// an old origin of (0, 0).
DWORD SetBrushOrg(HDC hdc, int x, int y)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    const DWORD old = PackPoint(dc->st.brushOrgX, dc->st.brushOrgY);
    dc->st.brushOrgX = x;
    dc->st.brushOrgY = y;
    return old;
}

DWORD GetBrushOrg(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    return dc ? PackPoint(dc->st.brushOrgX, dc->st.brushOrgY) : 0;
}

// The colour makes a round trip: it is mapped to a pixel value of the DC's surface and that value
// is turned back into a colour. Without a surface, as in an information context, the colour
// returns with its top byte cleared; an unknown DC gives all bits set.
COLORREF GetNearestColor(HDC hdc, COLORREF c)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return static_cast<COLORREF>(-1);
    Surface* s = TargetOf(*dc);
    if (!s) return c & 0xFFFFFF;
    ColourMapper m(*dc, *s);
    return ColorOfValue(*s, m.value(c));
}
