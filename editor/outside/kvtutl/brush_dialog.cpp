// The brush dialog: shape, size, soft edge and airbrush of the tip, and the
// window's three values (spacing, pressure, stamp limit) with the labels and
// ranges its block gives, beside a live preview of the tip.
#include <cstdio>
#include <cstring>

#include "editor/outside/dialog_fields.h"
#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/outside/kvtutl/kvtutl_instance.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"

namespace ts::kvtutl {

HINSTANCE& ModuleInstance()
{
    static HINSTANCE instance = 0;
    return instance;
}

namespace {

constexpr int kDialog = 110;
constexpr int kRound = 301, kSquare = 302, kSize = 303, kSoftness = 304, kAirbrush = 305, kPreview = 340;
// Label, field and range of value i: 311 + 10 i, 312 + 10 i, 313 + 10 i.
constexpr int Label(int i) { return 311 + 10 * i; }
constexpr int Field(int i) { return 312 + 10 * i; }
constexpr int Range(int i) { return 313 + 10 * i; }
constexpr const char* kTipView = "KVTTIPVIEW";

// The dialog in front (modal: one per task at a time) and the tip its
// fields stand for, which the preview draws.
struct Editing {
    BrushDialogState state;
    TipShape shape;
    BYTE strength = 255;
};
thread_local Editing* tEditing = nullptr;

// The settings the fields show now; fields that hold no number keep the
// last good value.
void ReadFields(HWND dialog, BrushDialogState& st)
{
    st.tip.shape = IsDlgButtonChecked(dialog, kSquare) == BST_CHECKED ? 1 : 0;
    st.tip.airbrush = IsDlgButtonChecked(dialog, kAirbrush) == BST_CHECKED ? 1 : 0;
    ts::outside::ReadNumber(dialog, kSize, 1, 100, st.tip.size);
    ts::outside::ReadNumber(dialog, kSoftness, 0, 100, st.tip.softness);
    for (int i = 0; i < 3; ++i) {
        BrushValue& v = st.values[i];
        if (v.shown) ts::outside::ReadNumber(dialog, Field(i), v.low, v.high, v.value);
    }
}

void UpdatePreview(HWND dialog)
{
    Editing& e = *tEditing;
    ReadFields(dialog, e.state);
    e.shape = ShapeOf(e.state.tip);
    e.strength = StrengthOf(SettingsOf(e.state).pressure);
    InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, FALSE);
}

// The tip at its real size (sampled down when it is larger than the
// control), centred, paint shown black on white.
void PaintTip(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    if (!tEditing) return;
    const TipShape& t = tEditing->shape;
    const int size = t.right - t.left;
    const int room = std::min(client.right, client.bottom) - 2;
    if (size <= 0 || room <= 0) return;
    const int shown = std::min(room, size);
    const int x0 = (client.right - shown) / 2, y0 = (client.bottom - shown) / 2;
    for (int y = 0; y < shown; ++y)
        for (int x = 0; x < shown; ++x) {
            const int tx = x * size / shown, ty = y * size / shown;
            const int c = t.coverage[std::size_t(ty * size + tx)] * tEditing->strength / 255;
            if (c) SetPixel(dc, x0 + x, y0 + y, RGB(BYTE(255 - c), BYTE(255 - c), BYTE(255 - c)));
        }
}

LRESULT TipViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintTip(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ShowValue(HWND dialog, int i, const BrushValue& v)
{
    const int show = v.shown ? SW_SHOW : SW_HIDE;
    for (int id : {Label(i), Field(i), Range(i)}) ShowWindow(GetDlgItem(dialog, id), show);
    if (!v.shown) return;
    // The window's labels are Japanese: shown by the Japanese dialog; where
    // the window names none, and in English, the dialog's own label stays.
    if (!v.label.empty() && GetSystemMetrics(SM_DBCSENABLED)) SetDlgItemText(dialog, Label(i), v.label.c_str());
    char range[24];
    std::snprintf(range, sizeof range, "(%d - %d)", v.low, v.high);
    SetDlgItemText(dialog, Range(i), range);
    SetDlgItemInt(dialog, Field(i), UINT(v.value), FALSE);
}

void Initialise(HWND dialog)
{
    ts::outside::CentreOver(dialog, GetParent(dialog));
    const BrushDialogState& st = tEditing->state;
    CheckRadioButton(dialog, kRound, kSquare, st.tip.shape ? kSquare : kRound);
    CheckDlgButton(dialog, kAirbrush, st.tip.airbrush ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dialog, kSize, UINT(st.tip.size), FALSE);
    SetDlgItemInt(dialog, kSoftness, UINT(st.tip.softness), FALSE);
    for (int i = 0; i < 3; ++i) ShowValue(dialog, i, st.values[i]);
    UpdatePreview(dialog);
}

// The first field whose text is not a number, or 0.
int BadField(HWND dialog)
{
    int scratch = 0;
    if (!ts::outside::ReadNumber(dialog, kSize, 1, 100, scratch)) return kSize;
    if (!ts::outside::ReadNumber(dialog, kSoftness, 0, 100, scratch)) return kSoftness;
    for (int i = 0; i < 3; ++i)
        if (tEditing->state.values[i].shown && !ts::outside::ReadNumber(dialog, Field(i), 0, 100, scratch))
            return Field(i);
    return 0;
}

BOOL BrushProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: Initialise(dialog); return TRUE;
    case WM_COMMAND: {
        const int id = int(wParam);
        if (id == IDOK) {
            if (int bad = BadField(dialog)) {
                ts::outside::Refuse(dialog, bad);
                return TRUE;
            }
            ReadFields(dialog, tEditing->state);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        const WORD code = HIWORD(lParam);
        if ((id == kSize || id == kSoftness || id == Field(1)) && code == EN_CHANGE) UpdatePreview(dialog);
        if ((id == kRound || id == kSquare || id == kAirbrush) && code == BN_CLICKED) UpdatePreview(dialog);
        return FALSE;
    }
    }
    return FALSE;
}

// The edited settings given to the tip: in place, or as a new tip when the
// old one cannot take them.
bool GiveTip(WORD* tip, const TipSettings& s)
{
    if (RebuildTip(*tip, s)) return true;
    HGLOBAL made = MakeTip(s);
    if (!made) return false;
    KvtFreeTip(tip);
    *tip = made;
    return true;
}

} // namespace

bool RegisterTipView(HINSTANCE instance)
{
    // A class left behind by an earlier load points into code since unloaded.
    UnregisterClass(kTipView, instance);
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = TipViewProc;
    wc.hInstance = instance;
    wc.lpszClassName = kTipView;
    return RegisterClass(&wc) != 0;
}

void UnregisterTipView(HINSTANCE instance) { UnregisterClass(kTipView, instance); }

} // namespace ts::kvtutl

BOOL KvtBrushDialog(HWND owner, HGLOBAL block, WORD FAR* tip)
{
    using namespace ts::kvtutl;
    if (!tip || !block || GlobalSize(block) < kBrushBlockBytes) return FALSE;
    if (!*tip) *tip = KvtDefaultTip(0, 10, 0, 1, 0, 0, 0, 0, 0);
    TipSettings current;
    if (!ReadTip(*tip, current)) return FALSE;
    BYTE* b = static_cast<BYTE*>(GlobalLock(block));
    if (!b) return FALSE;
    Editing editing;
    editing.state = ReadBrushBlock(b, current);
    Editing* outer = tEditing;
    tEditing = &editing;
    const int id = ts::outside::DialogId(kDialog);
    const bool ok = DialogBox(ModuleInstance(), MAKEINTRESOURCE(id), owner, BrushProc) == IDOK;
    tEditing = outer;
    bool taken = false;
    if (ok && GiveTip(tip, SettingsOf(editing.state))) {
        WriteBrushBlock(editing.state, b);
        taken = true;
    }
    GlobalUnlock(block);
    return taken;
}
