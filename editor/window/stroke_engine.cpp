// The stroke engine of the brush tools (paint brush, airbrush, eraser, blur,
// smudge, clone): the stroke's start with its undo snapshot, locks, drawing
// objects and timer; the rules every stamp begins with; the display of each
// changed pixel; the stroke's end; and the brush dialog.
//
// Consecutive strokes form one undo step: the snapshot is taken by the
// first stroke after any other operation (or after an undo) and kept until
// another operation commits. The stamps paint straight into the locked
// image and show each changed pixel at once in the display copy and on the
// screen, so the stroke's end refreshes nothing.
#include <cstring>

#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/paint_texts.h"
#include "editor/window/stroke_state.h"
#include "platform/owl/application.h"

namespace ts::paint {

StrokeState& CurrentStroke()
{
    static StrokeState stroke;
    return stroke;
}

} // namespace ts::paint

namespace {

using ts::paint::StrokeState;

constexpr UINT kStrokeTick = 10; // ms
constexpr UINT kLastTimerId = 99;
constexpr DWORD kBrushBlockBytes = 185;
constexpr int kLargestTip = 1024; // pixels across; larger records are not tips

// Offsets of the tip record the window reads.
enum : std::size_t {
    kTipShape = 0,
    kTipSize = 2,
    kTipStrength = 4,
    kTipSoftness = 5,
    kTipSpacing = 7,
    kTipPressure = 11,
    kTipStamps = 13,
    kTipRegion = 17,
    kTipLeft = 19,
    kTipTop = 21,
    kTipRight = 23,
    kTipBottom = 25,
    kTipCloneX = 27,
    kTipCloneY = 29,
    kTipCoverage = 47,
    kTipRecordBytes = 49,
};

WORD Word(const BYTE* p, std::size_t at)
{
    WORD v;
    std::memcpy(&v, p + at, 2);
    return v;
}
int Signed(const BYTE* p, std::size_t at) { return std::int16_t(Word(p, at)); }
void PutWord(BYTE* p, std::size_t at, int v)
{
    WORD w = WORD(v);
    std::memcpy(p + at, &w, 2);
}

bool SameLayout(const TDib* a, const TDib* b)
{
    return a->hDib && b->hDib && a->Header.biWidth == b->Header.biWidth && a->Header.biHeight == b->Header.biHeight &&
        a->Header.biBitCount == b->Header.biBitCount;
}

// The tip's fields, its coverage (locked) and its region as a byte mask;
// false when the record does not describe a usable tip.
bool OpenTip(HGLOBAL tip, const BYTE* record, StrokeState& st)
{
    if (GlobalSize(tip) < kTipRecordBytes) return false;
    ts::paint::TipView& t = st.tip;
    t.strength = record[kTipStrength];
    t.spacing = Word(record, kTipSpacing);
    t.maxStamps = Word(record, kTipStamps);
    t.left = Signed(record, kTipLeft), t.top = Signed(record, kTipTop);
    t.right = Signed(record, kTipRight), t.bottom = Signed(record, kTipBottom);
    t.cloneX = Signed(record, kTipCloneX), t.cloneY = Signed(record, kTipCloneY);
    const int w = t.right - t.left, h = t.bottom - t.top;
    if (w <= 0 || h <= 0 || w > kLargestTip || h > kLargestTip) return false;
    const std::size_t n = std::size_t(w) * std::size_t(h);
    HGLOBAL coverage = Word(record, kTipCoverage);
    if (!coverage || GlobalSize(coverage) < 2 + n) return false;
    auto* bits = static_cast<const BYTE*>(GlobalLock(coverage));
    if (!bits) return false;
    st.coverageBlock = coverage;
    t.coverage = bits + 2;
    // The region test made once per stroke; a tip without a region paints
    // where it has coverage.
    HRGN region = Word(record, kTipRegion);
    st.inside.assign(n, 0);
    for (int ty = t.top; ty < t.bottom; ++ty)
        for (int tx = t.left; tx < t.right; ++tx) {
            const std::size_t i = std::size_t(ty - t.top) * std::size_t(w) + std::size_t(tx - t.left);
            st.inside[i] = region ? PtInRegion(region, tx, ty) != 0 : t.coverage[i] != 0;
        }
    t.inside = st.inside.data();
    return true;
}

HGLOBAL DefaultTip(int tool) { return KvtDefaultTip(0, 10, 0, 1, 0, 0, tool == TOOL_SMUDGE ? 20 : 0, 0, 0); }

// The brush dialog's block for `tool` over the tip record.
void FillBrushBlock(BYTE* b, const BYTE* t, int tool)
{
    const bool clone = tool == TOOL_CLONE;
    PutWord(b, 0, Word(t, kTipShape));
    PutWord(b, 2, Word(t, kTipSize));
    PutWord(b, 4, 1), PutWord(b, 6, 20), PutWord(b, 8, 1);
    b[10] = t[kTipStrength];
    PutWord(b, 11, 1);
    if (!clone) {
        std::strcpy(reinterpret_cast<char*>(b + 13), ts::dib::kTextSpacing);
        std::strcpy(reinterpret_cast<char*>(b + 55), ts::dib::kTextPressure);
    }
    PutWord(b, 139, 1), PutWord(b, 141, 0), PutWord(b, 143, 1);
    PutWord(b, 145, clone ? 0 : 1), PutWord(b, 147, 0), PutWord(b, 149, clone ? 0 : 1);
    PutWord(b, 151, Word(t, kTipSpacing));
    PutWord(b, 155, clone ? Word(t, kTipPressure) : 100 - Word(t, kTipPressure));
    PutWord(b, 157, clone ? 0 : Word(t, kTipStamps));
    PutWord(b, 161, 0), PutWord(b, 163, 100);
    PutWord(b, 169, clone ? 0 : 1), PutWord(b, 171, clone ? 99 : 100);
    PutWord(b, 173, 0), PutWord(b, 175, clone ? 0 : 100);
    PutWord(b, 181, 1);
    PutWord(b, 183, Word(t, kTipSoftness));
}

// The stroke's pointers and handles forgotten; the clone's caret and state
// stay with their tool.
void ForgetStroke(TBrushParam& b)
{
    b.hStroke = 0;
    b.lpTipBits = b.lpTipRow = b.lpTipByte = b.lpThreshold = nullptr;
    b.lpImage = b.lpUndo = b.lpMask = b.lpTip = nullptr;
}

void GrowBox(RECT& box, int x, int y)
{
    if (box.right <= box.left) {
        box = RECT{std::int16_t(x), std::int16_t(y), std::int16_t(x + 1), std::int16_t(y + 1)};
        return;
    }
    if (x < box.left) box.left = std::int16_t(x);
    if (x >= box.right) box.right = std::int16_t(x + 1);
    if (y < box.top) box.top = std::int16_t(y);
    if (y >= box.bottom) box.bottom = std::int16_t(y + 1);
}

} // namespace

BOOL TDibWindow::BrushLButtonDown(HGLOBAL& tip, POINT p)
{
    Info.bTracking = 0;
    if (!PtInRect(&rcImage, p) || !Dib->hDib || !hDDB) return FALSE;
    // 1. The snapshot, unless the last step is painting in the done state.
    bool painting = (wUndo & 0xFFF) == UNDO_PAINT && !(wUndo & UNDO_UNDONE);
    if (!painting || undoPiece_ || !SameLayout(Dib, UndoDib)) {
        HGLOBAL copy = KvtDuplicateBlock(Dib->hDib);
        if (!copy) return FALSE;
        ReleaseUndo();
        if (!UndoDib->SetHandle(copy)) {
            GlobalFree(copy);
            return FALSE;
        }
    }
    bKeepUndo = 1;
    FixChange();
    Info.bTracking = 0;
    bKeepUndo = 0;

    // 2. The locked blocks and the tip.
    StrokeState& st = ts::paint::CurrentStroke();
    st = StrokeState{};
    bSelLimited = !IsRectEmpty(&rcMask) && SameLayout(Dib, MaskDib) ? 1 : 0;
    BrushParam.lpImage = static_cast<BYTE*>(GlobalLock(Dib->hDib));
    BrushParam.dwImageLine = Dib->LineBytes;
    BrushParam.lpMask = bSelLimited ? static_cast<BYTE*>(GlobalLock(MaskDib->hDib)) : nullptr;
    BrushParam.dwMaskLine = bSelLimited ? MaskDib->LineBytes : 0;
    BrushParam.lpUndo = static_cast<BYTE*>(GlobalLock(UndoDib->hDib));
    if (!tip) tip = DefaultTip(Info.iTool);
    BrushParam.lpTip = tip ? static_cast<BYTE*>(GlobalLock(tip)) : nullptr;
    bool ok = BrushParam.lpImage && BrushParam.lpUndo && (!bSelLimited || BrushParam.lpMask) && BrushParam.lpTip &&
        OpenTip(tip, BrushParam.lpTip, st);
    if (!ok) {
        if (st.coverageBlock) GlobalUnlock(st.coverageBlock);
        if (BrushParam.lpTip) GlobalUnlock(tip);
        if (BrushParam.lpUndo) GlobalUnlock(UndoDib->hDib);
        if (BrushParam.lpMask) GlobalUnlock(MaskDib->hDib);
        if (BrushParam.lpImage) GlobalUnlock(Dib->hDib);
        ForgetStroke(BrushParam);
        st = StrokeState{};
        ReleaseUndo();
        return FALSE;
    }
    BrushParam.lpTipBits = const_cast<BYTE*>(st.tip.coverage);
    st.canvas.image = reinterpret_cast<const BITMAPINFOHEADER*>(BrushParam.lpImage);
    st.canvas.undo = reinterpret_cast<const BITMAPINFOHEADER*>(BrushParam.lpUndo);
    st.canvas.mask = reinterpret_cast<const BITMAPINFOHEADER*>(BrushParam.lpMask);
    st.canvas.width = wWidth, st.canvas.height = wHeight;
    st.canvas.bytes = wBytesPerPixel;

    // 3. The drawing objects: the window and the display copy.
    SetCapture(HWindow);
    hDC = GetDC(HWindow);
    Info.ptStart = p;
    FlushDisplay();
    hMemDC = CreateCompatibleDC(hDC);
    hBmpSaved = static_cast<HBITMAP>(SelectObject(hMemDC, hDDB));
    Info.bTracking = 1;
    BrushParam.iStamps = 0;
    BrushParam.iDistance = 0;
    const BYTE* table = nullptr;
    WORD stroke = 0;
    KvtBeginStroke(&stroke, &table);
    BrushParam.hStroke = stroke;
    BrushParam.lpThreshold = const_cast<BYTE*>(table);
    BrushParam.wDevDepth = DevDepth;
    hPalSaved = 0;
    if (DevDepth <= 8 && hPalette) {
        hPalSaved = SelectPalette(hDC, hPalette, TRUE);
        SelectPalette(hMemDC, hPalette, TRUE);
        RealizePalette(hDC);
    }
    if (iScale > 1) {
        hPenSaved = static_cast<HPEN>(SelectObject(hDC, GetStockObject(NULL_PEN)));
        SelectObject(hMemDC, GetStockObject(NULL_PEN));
    }
    // 4. The stroke's timer: the first id the system grants.
    MyTimerID = 0;
    for (UINT id = 1; id <= kLastTimerId && !MyTimerID; ++id)
        if (SetTimer(HWindow, id, kStrokeTick, nullptr)) MyTimerID = id;
    return TRUE;
}

BOOL TDibWindow::BrushLButtonUP(WORD, HGLOBAL tip)
{
    if (!Info.bTracking) return FALSE;
    Info.bTracking = 0;
    StrokeState& st = ts::paint::CurrentStroke();
    if (iScale > 1) {
        SelectObject(hDC, hPenSaved);
        SelectObject(hMemDC, GetStockObject(BLACK_PEN));
    }
    if (DevDepth <= 8 && hPalette) {
        SelectPalette(hDC, hPalSaved, TRUE);
        SelectPalette(hMemDC, HPALETTE(GetStockObject(DEFAULT_PALETTE)), TRUE);
    }
    KvtEndStroke(BrushParam.hStroke);
    if (MyTimerID) KillTimer(HWindow, MyTimerID);
    MyTimerID = 0;
    SetCursor(hCurSaved);
    if (st.coverageBlock) GlobalUnlock(st.coverageBlock);
    if (tip && BrushParam.lpTip) GlobalUnlock(tip);
    GlobalUnlock(Dib->hDib);
    GlobalUnlock(UndoDib->hDib);
    if (bSelLimited && BrushParam.lpMask) GlobalUnlock(MaskDib->hDib);
    SelectObject(hMemDC, hBmpSaved);
    DeleteDC(hMemDC);
    hMemDC = 0;
    ReleaseDC(HWindow, hDC);
    hDC = 0;
    if (GetCapture() == HWindow) ReleaseCapture();
    if (st.squareBrush) DeleteObject(st.squareBrush);
    // The display copy holds the stroke; its reduced copy (which can be made
    // only while the display copy is in no other DC) follows it here.
    if (!IsRectEmpty(&st.changed)) RefreshReduced(st.changed);
    ForgetStroke(BrushParam);
    st = StrokeState{};
    wUndo = UNDO_DONE | UNDO_PAINT;
    ++iModified;
    return TRUE;
}

void TDibWindow::BrushRButtonDown(WORD tool, HGLOBAL& tip)
{
    if (!tip) tip = DefaultTip(tool);
    if (!tip) return;
    HGLOBAL block = GlobalAlloc(GHND, kBrushBlockBytes);
    BYTE* b = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    const BYTE* t = GlobalSize(tip) >= kTipRecordBytes ? static_cast<const BYTE*>(GlobalLock(tip)) : nullptr;
    if (b && t) FillBrushBlock(b, t, tool);
    if (t) GlobalUnlock(tip);
    if (b) GlobalUnlock(block);
    if (b && t) {
        HINSTANCE lib = LoadLibrary("KVTUTL.DLL");
        if (lib >= 32) {
            if (auto dialog = ts::ProcAs<BOOL (*)(HWND, HGLOBAL, WORD FAR*)>(GetProcAddress(lib, MAKEINTRESOURCE(69))))
                dialog(HWindow, block, &tip);
            FreeLibrary(lib);
        }
    }
    if (block) GlobalFree(block);
}

bool TDibWindow::CtrlHeld(const TMessage& msg)
{
    if (msg.Message == WM_TIMER) return GetKeyState(VK_CONTROL) < 0;
    return (msg.WParam & MK_CONTROL) != 0;
}

bool TDibWindow::NextStamp(POINT p, bool limited)
{
    const ts::paint::TipView& t = ts::paint::CurrentStroke().tip;
    if (limited && BrushParam.iStamps >= t.maxStamps) return false;
    BrushParam.iDistance += std::abs(p.x - Info.ptStart.x) + std::abs(p.y - Info.ptStart.y);
    if (BrushParam.iStamps && t.spacing && BrushParam.iDistance < t.spacing) return false;
    BrushParam.iDistance = 0;
    BrushParam.iStamps = limited ? BrushParam.iStamps + 1 : 1;
    return true;
}

void TDibWindow::ShowPixel(int x, int y, DWORD v)
{
    StrokeState& st = ts::paint::CurrentStroke();
    if (DevDepth <= 8) {
        // Mapping one colour at a time into a palette screen costs more than
        // showing the stamp's box at its end, exactly as a refresh does.
        GrowBox(st.stamp, x, y);
        GrowBox(st.changed, x, y);
        return;
    }
    COLORREF d;
    if (bDither) {
        WORD low = WORD(BYTE(v) | BYTE(v >> 24) << 8), high = WORD(BYTE(v >> 16) | BYTE(v >> 8) << 8);
        d = KvtDeviceColor(hDC, wBytesPerPixel, low, high, x, y, &BrushParam.wDevDepth, BrushParam.lpThreshold);
    } else {
        d = wBytesPerPixel == 1 ? (v & 0xFF) * 0x010101 : v;
    }
    SetPixel(hMemDC, x, y, d);
    GrowBox(st.changed, x, y);
    // Reduced, a screen pixel shows the top-left pixel of its block.
    if (iScale <= -2 && (x % -iScale || y % -iScale)) return;
    POINT c{std::int16_t(x), std::int16_t(y)};
    MyLPtoDP(&c, 1);
    if (iScale <= 1) {
        SetPixel(hDC, c.x, c.y, d);
    } else {
        if (!st.squareBrush || st.squareColour != d) {
            if (st.squareBrush) DeleteObject(st.squareBrush);
            st.squareBrush = CreateSolidBrush(d);
            st.squareColour = d;
        }
        RECT r{c.x, c.y, std::int16_t(c.x + iScale), std::int16_t(c.y + iScale)};
        FillRect(hDC, &r, st.squareBrush);
    }
}

void TDibWindow::ShowStamp()
{
    StrokeState& st = ts::paint::CurrentStroke();
    RECT r = st.stamp;
    if (IsRectEmpty(&r) || !hMemDC || !hDC) return;
    SetRectEmpty(&st.stamp);
    if (DevDepth > 8) return;
    // The display copy's rectangle made from the picture as the display
    // set-up makes it: dithered for its place, or the grey rows themselves.
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (bDither) {
        const int bits = DevDepth <= 1 ? 1 : DevDepth <= 4 ? 4 : 8;
        HGLOBAL block = ts::kvtutl::ConvertDepthBlock(Dib->hDib, bits, &r);
        auto* b = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
        if (b) {
            auto* info = reinterpret_cast<const BITMAPINFO*>(b);
            SetDIBitsToDevice(hMemDC, r.left, r.top, w, h, 0, 0, 0, UINT(info->bmiHeader.biHeight),
                b + 40 + KvtColorTableSize(&info->bmiHeader), info, DIB_RGB_COLORS);
            GlobalUnlock(block);
        }
        if (block) GlobalFree(block);
    } else {
        // The pencil paints without holding the picture locked.
        const bool held = BrushParam.lpImage != nullptr;
        auto* base = held ? BrushParam.lpImage : static_cast<const BYTE*>(GlobalLock(Dib->hDib));
        if (base) {
            auto* info = reinterpret_cast<const BITMAPINFO*>(base);
            SetDIBitsToDevice(hMemDC, r.left, r.top, w, h, r.left, wHeight - r.bottom, 0, wHeight,
                base + 40 + KvtColorTableSize(&info->bmiHeader), info, DIB_RGB_COLORS);
            if (!held) GlobalUnlock(Dib->hDib);
        }
    }
    // Right and bottom inclusive for the copy to the window.
    RECT inclusive{r.left, r.top, std::int16_t(r.right - 1), std::int16_t(r.bottom - 1)};
    SendDDB(hDC, hMemDC, &inclusive, SRCCOPY);
}

void TDibWindow::PaintStamp(TMessage& msg, POINT p, int paint, DWORD colour)
{
    if (!Info.bTracking || !hMemDC) return;
    StrokeState& st = ts::paint::CurrentStroke();
    const bool restore = CtrlHeld(msg);
    if (!NextStamp(p, st.tip.maxStamps != 0)) return;
    ts::paint::StampJob job;
    job.p = p;
    job.restore = restore;
    job.paint = ts::paint::StampPaint(paint);
    job.colour = colour;
    job.threshold = BrushParam.lpThreshold;
    ts::paint::LayStamp(st.canvas, st.tip, job, [this](int x, int y, DWORD v) { ShowPixel(x, y, v); });
    ShowStamp();
    Info.ptStart = p;
}

void TDibWindow::StartToolStroke(HGLOBAL& tip, POINT p, int tool)
{
    if (!BrushLButtonDown(tip, p)) return;
    TApplication* app = CurrentApplication();
    HCURSOR c = LoadCursor(app ? app->hInstance : 0, MAKEINTRESOURCE(tool));
    if (c) hCurSaved = SetCursor(c);
}
