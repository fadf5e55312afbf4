// How a document window gets its picture: a new blank picture from
// NewFileData, or the file named by lpszFileName; and the plain save of a
// picture to the file it came from.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/window/TDibWindow.h"
#include "editor/window/window_texts.h"

namespace {

// Pixels of value v in unit u (0 pixel, 1 inch, 2 cm) at resolution r in
// unit ru (0 pixel/inch, 1 pixel/cm), truncated, within the picture limits.
DWORD PixelsOf(double v, int u, double r, int ru)
{
    double px = v;
    if (u == 1)
        px = ru == 0 ? v * r : v * 2.54 * r;
    else if (u == 2)
        px = ru == 0 ? v * r / 2.54 : v * r;
    return DWORD(std::clamp(px, 0.0, 32767.0));
}

// Every pixel of the picture set to the packed colour.
void FillWith(TDib& image, DWORD colour)
{
    BYTE px[4];
    int n = 1;
    switch (image.Header.biBitCount) {
    case 24: px[0] = BYTE(colour >> 16), px[1] = BYTE(colour >> 8), px[2] = BYTE(colour), n = 3; break;
    case 32:
        px[0] = BYTE(colour >> 24), px[1] = BYTE(colour >> 16), px[2] = BYTE(colour >> 8), px[3] = BYTE(colour), n = 4;
        break;
    default: px[0] = BYTE(colour); break;
    }
    BYTE* row = image.GetLinePointer(0);
    if (!row) return;
    LONG w = image.Header.biWidth, h = image.Header.biHeight;
    BYTE* bottom = row - std::uint64_t(h - 1) * image.LineBytes;
    for (LONG x = 0; x < w; ++x) std::memcpy(bottom + x * n, px, size_t(n));
    for (LONG y = 1; y < h; ++y) std::memcpy(bottom + std::uint64_t(y) * image.LineBytes, bottom, image.LineBytes);
    GlobalUnlock(image.hDib);
}

} // namespace

void TDibWindow::NewFile()
{
    bHasImage = 0;
    const TNewFileData& d = NewFileData;
    WORD bits = d.wMode == 0 ? 24 : d.wMode == 1 ? 8 : 32;
    DWORD w = PixelsOf(d.wWidth, d.wWidthUnit, d.wResolution, d.wResUnit);
    DWORD h = PixelsOf(d.wHeight, d.wHeightUnit, d.wResolution, d.wResUnit);
    DWORD ppm = d.wResUnit == 0 ? DWORD(d.wResolution * 100 / 2.54) : DWORD(d.wResolution) * 100;
    Dib->Clear();
    if (!Dib->Allocate(bits, w, h)) return;
    Dib->SetResolution(ppm);
    MaskDib->Clear();
    if (!MaskDib->Allocate(8, w, h)) return;
    wBytesPerPixel = WORD(bits / 8);
    TakeColors();
    if (HWND frame = FrameWindow()) PostMessage(frame, WM_COMMAND, CM_COLORCHANGED, 0);
    SetRect(&rcImage, 0, 0, int(w), int(h));
    FillWith(*Dib, dwBackColor);
    Info.rcLastImage = rcImage;
    bUntitled = 1;
    SetFileName(nullptr);
    bHasImage = 1;
    ++iModified;
}

BOOL TDibWindow::Read()
{
    SetCapture(HWindow);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    BOOL ok = Dib->ReadFile(lpszFileName) ? TRUE : FALSE;
    if (ok) {
        bUntitled = 0;
        wBytesPerPixel = WORD(Dib->AdjustToFullcolor());
        ok = wBytesPerPixel ? SetupData() : FALSE;
    }
    SetCursor(old);
    ReleaseCapture();
    if (!ok) {
        std::string text = std::string("\"") + lpszFileName + ts::dib::kTextReadFailed;
        MessageBox(HWindow, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    return ok;
}

// The picture written back to its own file; a picture without one is saved
// through Save As.
BOOL TDibWindow::Save()
{
    if (bUntitled || !lpszFileName || !lpszFileName[0]) return FALSE;
    if (!Dib->WriteFile(lpszFileName)) return FALSE;
    iModified = 0;
    wFileFlags |= 1;
    return TRUE;
}
