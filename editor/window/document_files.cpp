// How a document window gets its picture (a new blank picture from
// NewFileData, or a file), writes it back, and goes back to the file on
// disk as an undoable step.
//
// Every read goes into an image of its own and reaches the document only
// when it has been read and normalised whole, so a file that cannot be read
// changes nothing the window holds. Every write goes through the image
// core's writer, which replaces the file through a temporary beside it: a
// failed save leaves the old file as it was, and the document modified.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/window/TDibWindow.h"
#include "editor/window/document_names.h"
#include "editor/window/window_texts.h"
#include "platform/kernel/file.h"
#include "platform/owl/application.h"

namespace {

constexpr double kMaxSide = 32767.0;

// Pixels of value v in unit u (0 pixel, 1 inch, 2 cm) at resolution r in
// unit ru (0 pixel/inch, 1 pixel/cm), truncated toward zero; 0 when the
// result is no picture size (below 1 or above 32767).
DWORD PixelsOf(double v, int u, double r, int ru)
{
    double px = v;
    if (u == 1)
        px = ru == 0 ? v * r : v * 2.54 * r;
    else if (u == 2)
        px = ru == 0 ? v * r / 2.54 : v * r;
    if (!(px >= 1.0) || px >= kMaxSide + 1.0) return 0;
    return DWORD(px);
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

void Release(TDib*& image)
{
    if (!image) return;
    image->Clear();
    delete image;
    image = nullptr;
}

} // namespace

namespace ts::dib {

LPCSTR ApplicationCaption()
{
    TApplication* app = CurrentApplication();
    return app && app->Name ? app->Name : nullptr;
}

void ShowFileFailure(HWND owner, LPCSTR name, const char* textAfterName)
{
    std::string text = std::string("\"") + (name ? name : "") + textAfterName;
    MessageBox(owner, text.c_str(), ApplicationCaption(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace ts::dib

void TDibWindow::NewFile()
{
    bHasImage = 0;
    const TNewFileData& d = NewFileData;
    WORD bits = d.wMode == 0 ? 24 : d.wMode == 1 ? 8 : 32;
    DWORD w = PixelsOf(d.wWidth, d.wWidthUnit, d.wResolution, d.wResUnit);
    DWORD h = PixelsOf(d.wHeight, d.wHeightUnit, d.wResolution, d.wResUnit);
    // No picture of no pixels, or of more than a side can count: no image,
    // and the program closes the window as for too little memory.
    if (!w || !h) return;
    DWORD ppm = d.wResUnit == 0 ? DWORD(d.wResolution * 100 / 2.54) : DWORD(d.wResolution) * 100;
    Dib->Clear();
    if (!Dib->Allocate(bits, w, h)) return;
    Dib->SetResolution(ppm);
    MaskDib->Clear();
    if (!MaskDib->Allocate(8, w, h)) {
        Dib->Clear();
        return;
    }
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
    std::string name = lpszFileName ? lpszFileName : "";
    auto* fresh = new TDib;
    BOOL ok = Read(name.c_str(), fresh);
    int bytes = ok ? fresh->AdjustToFullcolor() : 0;
    if (!bytes) {
        // Read has said why when the file itself could not be read.
        if (ok) ts::dib::ShowFileFailure(HWindow, name.c_str(), ts::dib::kTextReadFailed);
        Release(fresh);
        return FALSE;
    }
    TDib* old = Dib;
    Dib = fresh;
    wBytesPerPixel = WORD(bytes);
    if (!SetupData()) {
        Dib = old;
        Release(fresh);
        ts::dib::ShowFileFailure(HWindow, name.c_str(), ts::dib::kTextReadFailed);
        return FALSE;
    }
    Release(old);
    bUntitled = 0;
    return TRUE;
}

BOOL TDibWindow::Read(LPCSTR name, TDib* image)
{
    if (!image) return FALSE;
    SetCapture(HWindow);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    std::string path = name ? name : "";
    // The reader needs an empty image; a failed read leaves it empty.
    image->Clear();
    BOOL ok = !path.empty() && image->ReadFile(path.data()) ? TRUE : FALSE;
    SetCursor(old);
    ReleaseCapture();
    if (!ok) ts::dib::ShowFileFailure(HWindow, path.c_str(), ts::dib::kTextReadFailed);
    return ok;
}

void TDibWindow::ReplaceWith(LPCSTR name)
{
    if (!name) return;
    std::string path = name;
    auto* fresh = new TDib;
    if (!Read(path.c_str(), fresh)) {
        Release(fresh);
        return;
    }
    int bytes = fresh->AdjustToFullcolor();
    if (!bytes) {
        ts::dib::ShowFileFailure(HWindow, path.c_str(), ts::dib::kTextReadFailed);
        Release(fresh);
        return;
    }
    // The new picture starts clean: no pending step, no selection, and the
    // picture (not a shown alpha channel) is what it replaces.
    if (bAlphaShown) ShowAlpha();
    FixChange();
    UndoDib->Clear();
    if (hRgn) DeleteObject(hRgn);
    hRgn = 0;
    SetRectEmpty(&rcMask);
    SetRectEmpty(&rcRgn);
    TDib* old = Dib;
    WORD oldBytes = wBytesPerPixel;
    Dib = fresh;
    wBytesPerPixel = WORD(bytes);
    if (!SetupData()) {
        Dib = old;
        wBytesPerPixel = oldBytes;
        SetupData();
        Release(fresh);
        ts::dib::ShowFileFailure(HWindow, path.c_str(), ts::dib::kTextReadFailed);
        return;
    }
    Release(old);
    bUntitled = 0;
    SetFileName(path.c_str());
    InvalidateRect(HWindow, nullptr, FALSE);
}

BOOL TDibWindow::Write() { return Write(lpszFileName, bAlphaShown && SavedDib ? SavedDib : Dib); }

BOOL TDibWindow::Write(LPCSTR name, TDib* image)
{
    std::string path = name ? name : "";
    BOOL ok = image && !path.empty() && image->WriteFile(path.data()) ? TRUE : FALSE;
    if (!ok) ts::dib::ShowFileFailure(HWindow, path.c_str(), ts::dib::kTextWriteFailed);
    return ok;
}

// While the alpha channel is shown, Dib is the mask's grey copy: the file
// gets the picture set aside, never the mask.
BOOL TDibWindow::Save()
{
    if (iModified == 0) return TRUE;
    if (bUntitled) return SaveAs();
    if (!Write()) return FALSE;
    wFileFlags |= 1;
    iModified = 0;
    return TRUE;
}

BOOL TDibWindow::CanRevert()
{
    if (!(wFileFlags & 1) || bAlphaShown || !lpszFileName || !lpszFileName[0]) return FALSE;
    HFILE f = _lopen(lpszFileName, OF_READ);
    if (f == HFILE_ERROR) return FALSE;
    _lclose(f);
    return TRUE;
}

// The file's picture comes in as the other version of a filter step, so
// Undo brings the edits back. A file that is now of another size or depth
// than the document (changed elsewhere, or saved at another depth) is
// refused: the document's mask, display and undo images fit its own.
BOOL TDibWindow::Revert()
{
    if (!CanRevert()) return FALSE;
    FixChange();
    std::string path = lpszFileName;
    auto* fresh = new TDib;
    if (!Read(path.c_str(), fresh)) {
        Release(fresh);
        return FALSE;
    }
    int bytes = fresh->AdjustToFullcolor();
    if (!bytes || bytes != wBytesPerPixel || fresh->Header.biWidth != Dib->Header.biWidth ||
        fresh->Header.biHeight != Dib->Header.biHeight) {
        Release(fresh);
        ts::dib::ShowFileFailure(HWindow, path.c_str(), ts::dib::kTextReadFailed);
        return FALSE;
    }
    Release(UndoDib);
    UndoDib = fresh;
    UndoDib->Mode = Dib->Mode;
    wUndo = UNDO_NONE | UNDO_FILTER;
    bMoveChain = 0;
    iModified = -1;
    if (!IsRectEmpty(&rcMask)) {
        ResetMask();
        if (hRgn) DeleteObject(hRgn);
        hRgn = 0;
        SetRectEmpty(&rcMask);
        SetRectEmpty(&rcRgn);
    }
    DoRedo();
    return TRUE;
}
