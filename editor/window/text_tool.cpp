// The text tool (18): KVTART's text dialog renders the text from the
// window's 85-byte parameter block; the rendered picture floats over the
// document at the click, its shadow colour transparent, like a paste.
//
// Block layout (byte offsets): 0 (16 bits) 0 for grey documents, 1 for
// colour; 2 the depth, 8 or 24; 3 (16 bits) 0; 61 (32 bits) the text
// colour; 69 (32 bits) the background colour, read back as the shadow
// colour; 75 the text's RECT relative to the click (four 16-bit values).
// The colours are RGB for colour documents, CMYK ones included, since the
// text is rendered at 24 bits.
#include <cstring>

#include "editor/window/TDibWindow.h"
#include "editor/window/window_handles.h"

namespace {

constexpr DWORD kTextBlockSize = 85;

template <class T>
void Put(BYTE* block, int at, T v)
{
    std::memcpy(block + at, &v, sizeof v);
}

template <class T>
T Get(const BYTE* block, int at)
{
    T v;
    std::memcpy(&v, block + at, sizeof v);
    return v;
}

// KVTART ordinal 2, bound for the one call: the rendered text, or 0.
HGLOBAL RenderText(HWND owner, HGLOBAL* block)
{
    HINSTANCE lib = LoadLibrary("KVTART.DLL");
    if (lib < 32) return 0;
    HGLOBAL made = 0;
    if (auto dialog = ts::ProcAs<HGLOBAL (*)(HWND, HGLOBAL FAR*)>(GetProcAddress(lib, MAKEINTRESOURCE(2))))
        made = dialog(owner, block);
    FreeLibrary(lib);
    return made;
}

} // namespace

void TDibWindow::TextLButtonDown(TMessage&, POINT p)
{
    ClearSelection();
    FixChange();
    if (!PtInRect(&rcImage, p)) {
        DropSelection();
        return;
    }
    if (!hText) hText = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kTextBlockSize);
    BYTE* block = hText ? static_cast<BYTE*>(GlobalLock(hText)) : nullptr;
    if (!block) return;
    bool grey = wBytesPerPixel == 1;
    Put<WORD>(block, 0, grey ? 0 : 1);
    block[2] = grey ? 8 : 24;
    Put<WORD>(block, 3, 0);
    Put<DWORD>(block, 61, wBytesPerPixel == 4 ? Info.crFore : dwForeColor);
    Put<DWORD>(block, 69, wBytesPerPixel == 4 ? Info.crBack : dwBackColor);
    GlobalUnlock(hText);
    HGLOBAL text = RenderText(HWindow, &hText);
    if (!text) return;
    block = static_cast<BYTE*>(GlobalLock(hText));
    if (!block) {
        GlobalFree(text);
        return;
    }
    RECT at{Get<std::int16_t>(block, 75), Get<std::int16_t>(block, 77), Get<std::int16_t>(block, 79),
        Get<std::int16_t>(block, 81)};
    dwShadow = Get<DWORD>(block, 69);
    GlobalUnlock(hText);
    if (HWND frame = FrameWindow()) PostMessage(frame, WM_COMMAND, CM_COLORCHANGED, 0);
    if (ts::window::OwnsBlock(*this, text)) return;
    TDib probe;
    bool fits = probe.SetHandle(UINT(text)) && probe.Header.biWidth == at.right - at.left &&
        probe.Header.biHeight == at.bottom - at.top;
    WORD bits = probe.Header.biBitCount;
    probe.hDib = 0;
    if (!fits || (bits != 8 && bits != 24 && bits != 32)) {
        GlobalFree(text);
        return;
    }
    if (!ts::window::AdoptShaped(*FloatDib, text, at.right - at.left, at.bottom - at.top, bits)) return;
    OffsetRect(&at, p.x, p.y);
    rcRgn = at;
    ApplyStep(UNDO_TEXT);
}

BOOL TDibWindow::RedoText()
{
    if (!FloatDib->hDib) return FALSE;
    TDib* shadow = FloatDib->MakeShadow(dwShadow);
    if (!shadow) return FALSE;
    bool adopted = FloatMsk->SetHandle(UINT(shadow->hDib)) != 0;
    if (!adopted) shadow->Clear();
    delete shadow;
    if (!adopted || !KeepPiece(rcRgn)) return FALSE;
    PlaceFloat(rcRgn);
    return TRUE;
}

BOOL TDibWindow::UndoText() { return UndoPaste(); }
