// A small program that opens the imaging libraries' dialogs the way the
// editor does, bound by ordinal:
//   F2  the tolerance dialog (KVTUTL 35) over its 16-bit tolerance;
//   F3  the brush dialog (KVTUTL 69) over the window's 185-byte block for a
//       stamp tool or the clone, and its tip;
//   F4  the ink settings dialog (KVTCMYK 4);
//   F5  the colour dialog (KVTART 12) on the 7-byte record;
//   F6  the text dialog (KVTART 2) on the window's 85-byte block;
//   F7  import (KVTFLTIO 2) and F8 export (KVTFLTIO 3) of a 64 x 32
//       document with the editor's block.
// What it sees goes to the state the tests read through KVTHOSTSTATE.
#include <cstring>

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "tests/editor/outside/kvthost_state.h"

namespace {

// Holds everything the tests set or read, while the program's window turns function keys into
// dialog calls. WinMain loads the four libraries, HostProc picks a handler by key, and the handler
// looks its entry up by ordinal, prepares the block, runs the dialog and copies the outcome here.
// Most handlers reread their settings on each key, so a test changes the state first and then
// sends the key. The tip and the text block survive from one run to the next; import and export
// blocks are made afresh.
KvtHostState state;
HINSTANCE gUtl = 0, gCmyk = 0, gArt = 0, gFltio = 0;

void Put(BYTE* b, int at, int v)
{
    // Keeps the low 16 bits, so -1 is stored as 0xFFFF and Word reads it back as 65535. The copy
    // is bytewise because many fields lie at odd offsets.
    WORD w = WORD(v);
    std::memcpy(b + at, &w, 2);
}
int Word(const BYTE* b, int at)
{
    WORD w;
    std::memcpy(&w, b + at, 2);
    return w;
}

// The block as the document window builds it from the tip record T.
HGLOBAL BrushBlock(const BYTE* t, bool clone)
{
    // GHND zero-fills the block, so fields not set below are 0 and both labels stay empty for the
    // clone.
    HGLOBAL h = GlobalAlloc(GHND, 185);
    BYTE* b = static_cast<BYTE*>(GlobalLock(h));
    Put(b, 0, Word(t, 0)), Put(b, 2, Word(t, 2));
    Put(b, 4, 1), Put(b, 6, 20), Put(b, 8, 1);
    b[10] = t[4];
    Put(b, 11, 1);
    if (!clone) {
        // The label field runs from 13 up to the next one at 55, which leaves 42 bytes including
        // the terminator.
        std::strcpy(reinterpret_cast<char*>(b + 13), "\x8a\xd4\x8a\x75(&S):"); // 間隔(&S):
        std::strcpy(reinterpret_cast<char*>(b + 55), "\x88\xb3\x97\xcd(&P):"); // 圧力(&P):
    }
    Put(b, 139, 1), Put(b, 141, 0), Put(b, 143, 1), Put(b, 145, clone ? 0 : 1), Put(b, 147, 0),
        Put(b, 149, clone ? 0 : 1);
    Put(b, 151, Word(t, 7));
    // A stamp tool gets the complement of the tip's value, so 30 becomes 70, while the clone gets
    // the value itself. A value above 100 would wrap: 120 gives -20, stored as 65516.
    Put(b, 155, clone ? Word(t, 11) : 100 - Word(t, 11));
    Put(b, 157, clone ? 0 : Word(t, 13));
    Put(b, 161, 0), Put(b, 163, 100);
    Put(b, 169, clone ? 0 : 1), Put(b, 171, clone ? 99 : 100);
    Put(b, 173, 0), Put(b, 175, clone ? 0 : 100);
    Put(b, 181, 1), Put(b, 183, Word(t, 5));
    GlobalUnlock(h);
    return h;
}

void Tolerance(HWND hwnd)
{
    auto dialog = ts::ProcAs<BOOL (*)(HWND, WORD*)>(GetProcAddress(gUtl, MAKEINTRESOURCE(35)));
    // The value -2 records that the ordinal was not found, so a test can tell a missing entry from
    // a dialog that ran.
    state.toleranceResult = dialog ? dialog(hwnd, &state.tolerance) : -2;
}

void Brush(HWND hwnd)
{
    using DefaultTip = HGLOBAL (*)(WORD, WORD, WORD, WORD, WORD, WORD, WORD, WORD, WORD);
    auto makeTip = ts::ProcAs<DefaultTip>(GetProcAddress(gUtl, MAKEINTRESOURCE(71)));
    auto dialog = ts::ProcAs<BOOL (*)(HWND, HGLOBAL, WORD*)>(GetProcAddress(gUtl, MAKEINTRESOURCE(69)));
    if (!makeTip || !dialog) {
        state.brushResult = -2;
        return;
    }
    // The tip is made only once, so later changes to spacing, stamps or pressure in the state have
    // no effect while a tip exists.
    if (!state.tip)
        state.tip = makeTip(0, 10, 0, WORD(state.spacing), 0, WORD(state.stamps), WORD(state.pressureSetting), 0, 0);
    BYTE record[64];
    // Copies 64 bytes, so the tip block must be at least that long. The copy lets the tip be
    // unlocked before the dialog gets its handle.
    std::memcpy(record, GlobalLock(state.tip), sizeof record);
    GlobalUnlock(state.tip);
    HGLOBAL block = BrushBlock(record, state.clone);
    state.brushResult = dialog(hwnd, block, &state.tip);
    std::memcpy(state.block, GlobalLock(block), sizeof state.block);
    GlobalUnlock(block);
    GlobalFree(block);
    // The dialog receives the address of the handle and may replace it, so the tip is locked again
    // through the state instead of through an earlier pointer.
    std::memcpy(state.tipRecord, GlobalLock(state.tip), sizeof state.tipRecord);
    GlobalUnlock(state.tip);
}

void Ink(HWND hwnd)
{
    auto dialog = ts::ProcAs<int (*)(HWND)>(GetProcAddress(gCmyk, MAKEINTRESOURCE(4)));
    state.inkResult = dialog ? dialog(hwnd) : -2;
}

void Colour(HWND hwnd)
{
    auto dialog = ts::ProcAs<int (*)(HWND, BYTE*)>(GetProcAddress(gArt, MAKEINTRESOURCE(12)));
    state.colourResult = dialog ? dialog(hwnd, state.colourRecord) : -2;
}

// As the document window does: the block made once, zero-filled, the
// document's kind, depth and colours preset on each use.
void Text(HWND hwnd)
{
    auto dialog = ts::ProcAs<HGLOBAL (*)(HWND, HGLOBAL*)>(GetProcAddress(gArt, MAKEINTRESOURCE(2)));
    if (!dialog) return;
    if (!state.textBlock) state.textBlock = GlobalAlloc(GHND, 85);
    BYTE* b = static_cast<BYTE*>(GlobalLock(state.textBlock));
    Put(b, 0, state.textKind);
    b[2] = state.textKind ? 24 : 8;
    Put(b, 3, 0);
    std::memcpy(b + 61, &state.textFore, 4);
    std::memcpy(b + 69, &state.textBack, 4);
    GlobalUnlock(state.textBlock);
    HGLOBAL dib = dialog(hwnd, &state.textBlock);
    const BYTE* after = static_cast<const BYTE*>(GlobalLock(state.textBlock));
    // The size is asked for again because the dialog gets the handle's address and could return a
    // block of another size than 85 bytes.
    state.textBlockBytes.assign(after, after + GlobalSize(state.textBlock));
    GlobalUnlock(state.textBlock);
    // Cleared before the test of the handle, so a run that gives no picture doesn't leave the
    // previous one for the tests to see.
    state.textDib.clear();
    if (dib) {
        const BYTE* d = static_cast<const BYTE*>(GlobalLock(dib));
        state.textDib.assign(d, d + GlobalSize(dib));
        GlobalUnlock(dib);
        // The returned picture belongs to the caller, so it is freed once its bytes are copied.
        GlobalFree(dib);
    }
}

// The fields lie at offsets 0, 260 and 262 without padding, 264 bytes in all. The libraries see
// this as an untyped pointer, so order and sizes must not change. Memory handles fit in the 16-bit
// field.
struct ForeignBlock {
    char path[260];
    WORD word;
    WORD hDib;
};

void Import(HWND hwnd)
{
    auto import = ts::ProcAs<int (*)(HWND, void*)>(GetProcAddress(gFltio, MAKEINTRESOURCE(2)));
    if (!import) return;
    ForeignBlock block{};
    block.word = 8;
    state.importResult = import(hwnd, &block);
    // The length is bounded, so a path that fills all 260 bytes without a terminator isn't read
    // past its end.
    state.importPath.assign(block.path, strnlen(block.path, sizeof block.path));
    state.importDib.clear();
    if (block.hDib) {
        const BYTE* d = static_cast<const BYTE*>(GlobalLock(block.hDib));
        state.importDib.assign(d, d + GlobalSize(block.hDib));
        GlobalUnlock(block.hDib);
        GlobalFree(block.hDib);
    }
}

// A document of 64 x 32 pixels at the chosen depth: a smooth gradient.
HGLOBAL Document(int bits)
{
    // Rows are rounded up to a multiple of 4 bytes; at 64 pixels, 8, 24 and 32 bits give 64, 192
    // and 256, so none needs padding. Only the 8-bit form has a colour table, 256 entries of 4
    // bytes.
    const int w = 64, h = 32, stride = (w * bits / 8 + 3) & ~3, table = bits == 8 ? 1024 : 0;
    HGLOBAL g = GlobalAlloc(GHND, DWORD(40 + table + stride * h));
    BYTE* b = static_cast<BYTE*>(GlobalLock(g));
    const std::int32_t header[] = {40, w, h};
    std::memcpy(b, header, sizeof header);
    b[12] = 1, b[14] = BYTE(bits);
    // Entry i is the grey level i, so an 8-bit pixel's value is also its brightness.
    for (int i = 0; i < table / 4; ++i) b[40 + 4 * i] = b[41 + 4 * i] = b[42 + 4 * i] = BYTE(i);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = b + 40 + table + stride * (h - 1 - y) + x * bits / 8;
            // The largest value, at 32 bits, is 126 + 62 + 60 = 248, so the gradient never wraps.
            // The dialog tests compute the same formula and must change with it.
            for (int c = 0; c < bits / 8; ++c) p[c] = BYTE(x * 2 + y * 2 + c * 20);
        }
    GlobalUnlock(g);
    return g;
}

void Export(HWND hwnd)
{
    auto exporter = ts::ProcAs<int (*)(HWND, void*)>(GetProcAddress(gFltio, MAKEINTRESOURCE(3)));
    if (!exporter) return;
    ForeignBlock block{};
    block.word = 8;
    HGLOBAL doc = Document(state.exportBits);
    block.hDib = WORD(doc);
    state.exportResult = exporter(hwnd, &block);
    // Export only lends the document to the library, and the host frees it afterwards whatever the
    // result.
    GlobalFree(doc);
}

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam == VK_F2)
            Tolerance(hwnd);
        else if (wParam == VK_F3)
            Brush(hwnd);
        else if (wParam == VK_F4)
            Ink(hwnd);
        else if (wParam == VK_F5)
            Colour(hwnd);
        else if (wParam == VK_F6)
            Text(hwnd);
        else if (wParam == VK_F7)
            Import(hwnd);
        else if (wParam == VK_F8)
            Export(hwnd);
        else
            break;
        // Counted after the handler returns, so the number rises only when the dialog has closed
        // and its results are stored. Other keys leave the chain by break and are not counted.
        ++state.runs;
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int cmdShow)
{
    gUtl = LoadLibrary("KVTUTL.DLL");
    gCmyk = LoadLibrary("KVTCMYK.DLL");
    gArt = LoadLibrary("KVTART.DLL");
    gFltio = LoadLibrary("KVTFLTIO.DLL");
    if (!previous) {
        // RegisterClass fails for a name already registered, so a class left by an earlier run is
        // removed first; otherwise its old window procedure would stay in use.
        UnregisterClass("KvtHost", instance);
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "KvtHost";
        RegisterClass(&wc);
    }
    HWND hwnd = CreateWindow("KvtHost", "KvtHost", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, instance, nullptr);
    ShowWindow(hwnd, cmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // LoadLibrary reports failure with a value below 32, which is no handle and must not be freed.
    if (gUtl >= 32) FreeLibrary(gUtl);
    if (gCmyk >= 32) FreeLibrary(gCmyk);
    if (state.textBlock) {
        // The text block is released by KVTART's own ordinal 9, so this has to happen before that
        // library is freed.
        auto release = ts::ProcAs<void (*)(HGLOBAL)>(GetProcAddress(gArt, MAKEINTRESOURCE(9)));
        if (release) release(state.textBlock);
        state.textBlock = 0;
    }
    if (gArt >= 32) FreeLibrary(gArt);
    if (gFltio >= 32) FreeLibrary(gFltio);
    return 0;
}

const ts::ModuleExport kExports[] = {{"KVTHOSTSTATE", 1, reinterpret_cast<void*>(&KvtHostStateOf)}};

} // namespace

// Gives the address of the live state, not a copy, so tests see changes at once and can set inputs
// between keys.
KvtHostState* KvtHostStateOf() { return &state; }

TS_PROGRAM("KVTHOST", kExports, WinMain)
