// The colour dialog behind the palette's chips: the colour in the model of
// the document (red, green, blue with hue, saturation and brightness or
// lightness; the four inks of a CMYK document; one level for a grey one),
// typed into fields or picked in the field (hue across, saturation down) and
// the brightness strip beside it, the new colour shown beside the old.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/outside/dialog_fields.h"
#include "editor/outside/kvtart/colour_view.h"
#include "editor/outside/kvtart/kvtart.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

namespace ts::kvtart {

namespace {

constexpr int kDialog = 100;
constexpr int kField = 400, kStrip = 401, kSample = 402;
// In these arrays index i means the same component in the field list, the label list and the
// colour: kRgb follows r, g, b, kHsx follows h, s, x, and kInk follows Editing::ink. Loops rely on
// that order.
constexpr int kRgb[3] = {201, 202, 203};
constexpr int kRgbLabels[3] = {205, 206, 207};
constexpr int kHsx[3] = {211, 212, 213};
constexpr int kHsxLabels[3] = {217, 218, 216};
constexpr int kHsb = 214, kHsl = 215;
constexpr int kInk[4] = {221, 222, 223, 224};
constexpr int kInkLabels[5] = {225, 226, 227, 228, 229};
constexpr int kGrey = 231, kGreyLabel = 236, kRange = 237;
constexpr const char* kViewClass = "KVTCOLORVIEW";

enum class Group { None, Rgb, Hsx, Ink, Grey };

// The state of one open dialog. rgb is the working colour that the views paint from; ink runs
// beside it for a CMYK document and is what OK stores there. record is written on OK alone, so a
// cancel leaves the caller's colour as it was.
struct Editing {
    BYTE* record = nullptr;
    bool grey = false, cmyk = false;
    Rgb rgb, oldRgb;
    BYTE ink[4] = {};
    // The hue and saturation the colour had, kept while it has none (grey,
    // black), so that brightening it again comes back to them.
    int hue = 0, sat = 0;
    // Set while ShowFields writes the fields. Setting a field's text sends EN_CHANGE at once, and
    // without this flag ColourProc would read back a half-written group.
    bool updating = false;
};

// How the window procedures reach the state; KvtColorDialog sets it before the dialog opens. With
// no dialog it is null, which PaintView and Pick check for.
thread_local Editing* tEditing = nullptr;
// HSB or HSL, as the user last chose.
int gHueModel = 0;

// Byte 0 goes lowest, so the same packing serves red, green, blue and the four inks. PackRgb
// leaves the top byte 0.
DWORD Packed(const BYTE* r) { return DWORD(r[0]) | DWORD(r[1]) << 8 | DWORD(r[2]) << 16 | DWORD(r[3]) << 24; }
Rgb RgbOf(DWORD c) { return Rgb{int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)}; }
DWORD PackRgb(Rgb c) { return DWORD(c.r) | DWORD(c.g) << 8 | DWORD(c.b) << 16; }

// The number fields follow the model the user chose. The field and the strip stay in HSB through
// Current, whichever model is chosen.
Hsx HsxOf(Rgb c) { return gHueModel ? RgbToHsl(c) : RgbToHsb(c); }
Rgb FromHsx(Hsx c) { return gHueModel ? HslToRgb(c) : HsbToRgb(c); }

// The colour as hue, saturation and brightness, with the kept ones where
// the colour has none.
Hsx Current(const Editing& e)
{
    Hsx now = RgbToHsb(e.rgb);
    if (now.x == 0) now.s = e.sat;
    if (now.x == 0 || now.s == 0) now.h = e.hue;
    return now;
}

// Black changes neither kept value; a grey sets the saturation to 0 but keeps the hue; any other
// colour replaces both.
void KeepHue(Editing& e)
{
    const Hsx now = RgbToHsb(e.rgb);
    if (now.x == 0) return;
    e.sat = now.s;
    if (now.s) e.hue = now.h;
}

void InksFromRgb(Editing& e)
{
    if (e.cmyk) KvtRgbToCmyk(e.ink, BYTE(e.rgb.r), BYTE(e.rgb.g), BYTE(e.rgb.b));
}

// The reverse of InksFromRgb. Callers use one or the other, depending on which side was just
// edited, so that the edited side is not recomputed from a rounded result.
void RgbFromInks(Editing& e) { e.rgb = RgbOf(KvtCmykToRgb(e.ink[0], e.ink[1], e.ink[2], e.ink[3])); }

void Show(HWND dialog, int id, bool shown) { ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE); }

void SetNumber(HWND dialog, int id, int v) { SetDlgItemInt(dialog, id, UINT(v), FALSE); }

// Writes the fields of every group but the one being typed in.
void ShowFields(HWND dialog, Group typed)
{
    Editing& e = *tEditing;
    e.updating = true;
    // The group being typed in is skipped, since rewriting it would disturb the user's text: "07"
    // would turn into "7" under the caret.
    if (typed != Group::Rgb) {
        const int v[3] = {e.rgb.r, e.rgb.g, e.rgb.b};
        for (int i = 0; i < 3; ++i) SetNumber(dialog, kRgb[i], v[i]);
    }
    if (typed != Group::Hsx) {
        Hsx h = HsxOf(e.rgb);
        // Without saturation or brightness the conversion has no real hue to give, so the field
        // shows the kept one.
        if (h.s == 0 || h.x == 0) h.h = e.hue;
        SetNumber(dialog, kHsx[0], h.h), SetNumber(dialog, kHsx[1], h.s), SetNumber(dialog, kHsx[2], h.x);
    }
    if (typed != Group::Ink && e.cmyk)
        for (int i = 0; i < 4; ++i) SetNumber(dialog, kInk[i], InkPercent(e.ink[i]));
    if (typed != Group::Grey && e.grey) SetNumber(dialog, kGrey, e.rgb.r);
    e.updating = false;
    // No erase is requested, because PaintView fills the views itself; erasing first would flicker
    // during a drag.
    for (int id : {kField, kStrip, kSample}) InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

void ShowHueLabel(HWND dialog)
{
    char text[32] = {};
    // DialogId(0) is 0 on a Japanese system and 1 otherwise. The strings come in pairs, Japanese
    // first: 3 and 4 for HSB, 5 and 6 for HSL.
    const int japanese = ts::outside::DialogId(0) == 0;
    LoadString(ModuleInstance(), UINT((gHueModel ? 5 : 3) + (japanese ? 0 : 1)), text, sizeof text);
    SetDlgItemText(dialog, kHsxLabels[2], text);
}

// The colour after a field of `group` changed; false when its text is not
// a number yet (the colour stays).
bool TakeGroup(HWND dialog, Group group)
{
    Editing& e = *tEditing;
    if (group == Group::Rgb) {
        int v[3];
        // The whole group is read before the colour changes, so one empty field leaves it
        // untouched. Numbers out of range are clamped: 300 counts as 255.
        for (int i = 0; i < 3; ++i)
            if (!ts::outside::ReadNumber(dialog, kRgb[i], 0, 255, v[i])) return false;
        e.rgb = Rgb{v[0], v[1], v[2]};
        KeepHue(e);
        InksFromRgb(e);
    } else if (group == Group::Hsx) {
        Hsx h;
        if (!ts::outside::ReadNumber(dialog, kHsx[0], 0, 359, h.h) ||
            !ts::outside::ReadNumber(dialog, kHsx[1], 0, 100, h.s) ||
            !ts::outside::ReadNumber(dialog, kHsx[2], 0, 100, h.x))
            return false;
        e.rgb = FromHsx(h);
        KeepHue(e);
        // Set after KeepHue so that the typed hue wins, both over the one recomputed from rounded
        // rgb and when the colour is grey and has none.
        e.hue = h.h;
        InksFromRgb(e);
    } else if (group == Group::Ink) {
        int v[4];
        for (int i = 0; i < 4; ++i)
            if (!ts::outside::ReadNumber(dialog, kInk[i], 0, 100, v[i])) return false;
        // The typed inks are stored as they are and rgb follows from them. Calling InksFromRgb
        // here would replace the user's mix with a computed one.
        for (int i = 0; i < 4; ++i) e.ink[i] = BYTE(InkByte(v[i]));
        RgbFromInks(e);
        KeepHue(e);
    } else if (group == Group::Grey) {
        int v;
        if (!ts::outside::ReadNumber(dialog, kGrey, 0, 255, v)) return false;
        e.rgb = Rgb{v, v, v};
    }
    return true;
}

Group GroupOf(int id)
{
    for (int i = 0; i < 3; ++i) {
        if (id == kRgb[i]) return Group::Rgb;
        if (id == kHsx[i]) return Group::Hsx;
    }
    for (int i = 0; i < 4; ++i)
        if (id == kInk[i]) return Group::Ink;
    // Buttons and labels give None, which ColourProc takes as nothing to read.
    return id == kGrey ? Group::Grey : Group::None;
}

// The first shown field that holds no number, or 0.
int BadField(HWND dialog)
{
    const Editing& e = *tEditing;
    std::vector<std::pair<int, int>> fields; // id, high
    if (e.grey) {
        fields.push_back({kGrey, 255});
    } else {
        for (int id : kRgb) fields.push_back({id, 255});
        fields.push_back({kHsx[0], 359}), fields.push_back({kHsx[1], 100}), fields.push_back({kHsx[2], 100});
        if (e.cmyk)
            for (int id : kInk) fields.push_back({id, 100});
    }
    // The values are thrown away, as only the success of the read matters. A number out of range
    // passes, because TakeGroup has already clamped it.
    int scratch = 0;
    for (auto [id, high] : fields)
        if (!ts::outside::ReadNumber(dialog, id, 0, high, scratch)) return id;
    return 0;
}

void Initialise(HWND dialog)
{
    Editing& e = *tEditing;
    ts::outside::CentreOver(dialog, GetParent(dialog));
    // One template serves all three kinds of document; the controls that do not apply are hidden.
    for (int id : kRgb) Show(dialog, id, !e.grey);
    for (int id : kRgbLabels) Show(dialog, id, !e.grey);
    for (int i = 0; i < 3; ++i) Show(dialog, kHsx[i], !e.grey), Show(dialog, kHsxLabels[i], !e.grey);
    Show(dialog, kHsb, !e.grey), Show(dialog, kHsl, !e.grey), Show(dialog, kField, !e.grey);
    for (int id : kInk) Show(dialog, id, e.cmyk);
    for (int id : kInkLabels) Show(dialog, id, e.cmyk);
    Show(dialog, kGrey, e.grey), Show(dialog, kGreyLabel, e.grey);
    CheckRadioButton(dialog, kHsb, kHsl, gHueModel ? kHsl : kHsb);
    ShowHueLabel(dialog);
    // Must come before ShowFields, which takes the hue of a colourless value from e.hue.
    KeepHue(e);
    ShowFields(dialog, Group::None);
    (void)kRange;
}

// The field: hue across, saturation from full at the top to none at the
// bottom, at full brightness. The strip: brightness (the level of a grey
// document) from full at the top, in the colour's hue and saturation.
void PaintView(HWND hwnd, HDC dc)
{
    const Editing* e = tEditing;
    RECT r;
    GetClientRect(hwnd, &r);
    if (!e) return;
    const int id = GetDlgCtrlID(hwnd);
    const int w = std::max(1, int(r.right - r.left)), h = std::max(1, int(r.bottom - r.top));
    const Hsx now = Current(*e);
    const int hue = now.h;
    if (id == kSample) {
        HBRUSH fresh = CreateSolidBrush(RGB(e->rgb.r, e->rgb.g, e->rgb.b));
        HBRUSH old = CreateSolidBrush(RGB(e->oldRgb.r, e->oldRgb.g, e->oldRgb.b));
        RECT left = r, right = r;
        // The new colour takes the left half, the old one the right.
        left.right = right.left = std::int16_t(w / 2);
        FillRect(dc, &left, fresh);
        FillRect(dc, &right, old);
        DeleteObject(fresh);
        DeleteObject(old);
        return;
    }
    // Three bytes per pixel in blue, green, red order, top row first, with no padding between
    // rows.
    std::vector<BYTE> bgr(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (id == kField) {
                // With w = 180 and h = 101, the point (90, 25) gives hue 90 * 360 / 180 = 180 and
                // saturation 100 - 25 * 100 / 100 = 75. The max keeps a view one row high from
                // dividing by zero.
                c = HsbToRgb(Hsx{x * 360 / w, 100 - y * 100 / std::max(1, h - 1), 100});
            } else if (e->grey) {
                const int v = 255 - y * 255 / std::max(1, h - 1);
                c = Rgb{v, v, v};
            } else {
                c = HsbToRgb(Hsx{hue, now.s, 100 - y * 100 / std::max(1, h - 1)});
            }
            BYTE* p = &bgr[(std::size_t(y) * w + x) * 3];
            p[0] = BYTE(c.b), p[1] = BYTE(c.g), p[2] = BYTE(c.r);
        }
    PaintPixels(dc, r, w, h, bgr);
    // The marker: a cross in the field, a line across the strip.
    const bool dark = id == kField || (e->grey ? e->rgb.r > 127 : now.x > 50);
    HPEN pen = CreatePen(PS_SOLID, 1, dark ? RGB(0, 0, 0) : RGB(255, 255, 255));
    HGDIOBJ was = SelectObject(dc, pen);
    if (id == kField) {
        // The inverse of the mapping above: hue 180 and saturation 75 lead back to (90, 25) in the
        // same 180 by 101 view.
        const int mx = hue * w / 360, my = (100 - now.s) * (h - 1) / 100;
        // LineTo leaves out its end point, so -4 to +5 draws nine pixels centred on the marker.
        MoveTo(dc, mx - 4, my), LineTo(dc, mx + 5, my);
        MoveTo(dc, mx, my - 4), LineTo(dc, mx, my + 5);
    } else {
        const int level = e->grey ? (255 - e->rgb.r) * (h - 1) / 255 : (100 - now.x) * (h - 1) / 100;
        MoveTo(dc, 0, level), LineTo(dc, w, level);
    }
    // The pen has to leave the device context before it is deleted, since GDI does not delete a
    // selected object properly.
    SelectObject(dc, was);
    DeleteObject(pen);
}

// A press or drag at (x, y) in the field or the strip.
void Pick(HWND hwnd, int x, int y)
{
    Editing* e = tEditing;
    if (!e) return;
    RECT r;
    GetClientRect(hwnd, &r);
    // A height of at least 2 keeps the divisor h - 1 below from being zero.
    const int w = std::max(1, int(r.right)), h = std::max(2, int(r.bottom));
    // A captured drag reports points outside the view; these count as the nearest edge. With x at
    // most w - 1, the hue stays below 360.
    x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
    const int id = GetDlgCtrlID(hwnd);
    Hsx now = Current(*e);
    if (id == kField) {
        now.h = x * 360 / w;
        now.s = 100 - y * 100 / (h - 1);
        // Kept directly rather than through KeepHue, so that a pick on the bottom row, where the
        // colour turns grey, still remembers its hue.
        e->hue = now.h;
        e->sat = now.s;
        if (now.x == 0) now.x = 100; // a hue picked for black shows it
        e->rgb = HsbToRgb(now);
    } else if (e->grey) {
        const int v = 255 - y * 255 / (h - 1);
        e->rgb = Rgb{v, v, v};
    } else {
        // Dragging to the bottom makes rgb black but leaves e.hue and e.sat alone, so Current
        // finds them again when the drag goes back up.
        now.x = 100 - y * 100 / (h - 1);
        e->rgb = HsbToRgb(now);
    }
    InksFromRgb(*e);
    // Nothing is being typed, so every group is rewritten.
    ShowFields(GetParent(hwnd), Group::None);
}

LRESULT ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int id = GetDlgCtrlID(hwnd);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintView(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The sample only displays, so a press on it gets the default handling.
        if (id == kSample) break;
        // Capture keeps the drag going when the pointer leaves the view.
        SetCapture(hwnd);
        // The casts keep the sign: 0xFFFB is -5, which Pick clamps to the left edge; as 65531 it
        // would land on the right one.
        Pick(hwnd, std::int16_t(LOWORD(lParam)), std::int16_t(HIWORD(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd && (wParam & MK_LBUTTON))
            Pick(hwnd, std::int16_t(LOWORD(lParam)), std::int16_t(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL ColourProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: Initialise(dialog); return TRUE;
    case WM_COMMAND: {
        const int id = int(wParam);
        Editing& e = *tEditing;
        if (id == IDOK) {
            // A field without a number keeps the dialog open, with that field selected.
            if (int bad = BadField(dialog)) {
                ts::outside::Refuse(dialog, bad);
                return TRUE;
            }
            const DWORD colour = e.cmyk ? Packed(e.ink) : PackRgb(e.rgb);
            // Only the four colour bytes change; the bytes after them, which tell the kind of
            // colour, stay. For red, green, blue the fourth becomes 0.
            for (int i = 0; i < 4; ++i) e.record[i] = BYTE(colour >> (8 * i));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if ((id == kHsb || id == kHsl) && HIWORD(lParam) == BN_CLICKED) {
            // Only the notation changes: rgb stays, and the fields are rewritten in the other
            // model. The choice outlasts the dialog.
            gHueModel = IsDlgButtonChecked(dialog, kHsl) ? 1 : 0;
            ShowHueLabel(dialog);
            ShowFields(dialog, Group::None);
            return TRUE;
        }
        const Group group = GroupOf(id);
        if (group != Group::None && HIWORD(lParam) == EN_CHANGE && !e.updating) {
            // While the text is no number, the other fields and the views go on showing the last
            // colour.
            if (TakeGroup(dialog, group)) ShowFields(dialog, group);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

} // namespace

bool RegisterColourView(HINSTANCE instance)
{
    // Registering a class name that already exists fails, so an earlier registration is removed
    // first; if there is none, this call does nothing.
    UnregisterClass(kViewClass, instance);
    WNDCLASS wc{};
    // A global class can be found by dialogs that other modules of the process create.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ViewProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_CROSS);
    wc.lpszClassName = kViewClass;
    return RegisterClass(&wc) != 0;
}

} // namespace ts::kvtart

// Edits the record in place and returns IDOK or IDCANCEL. The record needs at least 7 bytes: four
// of colour, one that is 2 for inks, and a low-byte-first word that is 0 for grey.
int KvtColorDialog(HWND owner, BYTE FAR* record)
{
    using namespace ts::kvtart;
    if (!record) return IDCANCEL;
    Editing e;
    e.record = record;
    const DWORD colour = Packed(record);
    const WORD kind = WORD(record[5] | record[6] << 8);
    e.grey = kind == 0;
    e.cmyk = !e.grey && record[4] == 2;
    if (e.cmyk) {
        for (int i = 0; i < 4; ++i) e.ink[i] = BYTE(colour >> (8 * i));
        RgbFromInks(e);
    } else {
        e.rgb = RgbOf(colour);
        if (e.grey) {
            const int v = GreyOf(e.rgb);
            e.rgb = Rgb{v, v, v};
        }
    }
    // Taken after the conversion to grey or from inks, so both halves of the sample start out
    // equal.
    e.oldRgb = e.rgb;
    // The outer state is put back afterwards, so a dialog opened while another is running on this
    // thread does not lose the first one's state.
    Editing* outer = tEditing;
    tEditing = &e;
    const int id = ts::outside::DialogId(kDialog);
    const int result = DialogBox(ModuleInstance(), MAKEINTRESOURCE(id), owner, ColourProc);
    tEditing = outer;
    // Any other result, such as the -1 of a dialog that could not be created, counts as a cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}
