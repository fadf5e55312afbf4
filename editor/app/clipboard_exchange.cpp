// The editor's clipboard image and the clipboard of other programs: when the
// editor is left, the picture last cut or copied goes to the clipboard (the
// selection on the background colour) as a bitmap of the display's colours,
// a monochrome bitmap or a DIB, at the depth the clipboard settings chose;
// when the editor comes back and another program has put a picture there,
// Paste takes that picture with everything selected.
//
// A picture of inks is turned into colour before it is offered, since other
// programs read 32-bit pixels as blue, green, red. A DIB from another
// program is checked against its block before it is adopted; one that does
// not hold what its header claims leaves the editor's clipboard image as it
// was.
#include <cstring>

#include "editor/app/clipboard_rules.h"
#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/outside_libraries.h"
#include "platform/owl/dialog.h"
#include "platform/user/clipboard.h"

using namespace tsedit;

namespace {

constexpr int kFormatCombo = 121;

// The busy cursor only, no progress windows, while the exchange runs.
class NoProgressWindows {
public:
    NoProgressWindows() : saved_(TDib::hParent) { TDib::hParent = 0; }
    ~NoProgressWindows() { TDib::hParent = saved_; }
    NoProgressWindows(const NoProgressWindows&) = delete;
    NoProgressWindows& operator=(const NoProgressWindows&) = delete;

private:
    HWND saved_;
};

void Release(TDib* image)
{
    if (!image) return;
    image->Clear();
    delete image;
}

// The clipboard picture as offered: a copy of it on the background colour
// through its mask, turned into colour when it holds inks; 0 when it cannot
// be made.
HGLOBAL PrepareOffer(TDib& clip, TDib& mask)
{
    HGLOBAL copy = DuplicateBlock(clip.hDib);
    if (!copy) return 0;
    TDib offer;
    if (!offer.SetHandle(copy)) {
        GlobalFree(copy);
        return 0;
    }
    const bool inks = offer.Header.biBitCount == 32;
    RECT all{0, 0, std::int16_t(offer.Header.biWidth), std::int16_t(offer.Header.biHeight)};
    offer.FillDIB(&all, UINT(0), inks ? TDibWindow::Info.cmykBack : TDibWindow::Info.crBack);
    if (mask.hDib)
        offer.PasteDIB(&all, &clip, &mask);
    else
        offer.PasteDIB(&all, &clip);
    if (!inks) return offer.hDib;
    TDib* colour = offer.Dib32to24();
    offer.Clear();
    if (!colour) return 0;
    HGLOBAL h = colour->hDib;
    delete colour;
    return h;
}

// A device-dependent bitmap of the DIB's pixels: of the display's kind, or
// monochrome when the depth is not the display's; 0 when it cannot be made.
HBITMAP BitmapOf(HGLOBAL dib, HPALETTE palette, bool displayKind)
{
    auto* p = static_cast<BYTE*>(GlobalLock(dib));
    if (!p) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
    const int w = int(info->bmiHeader.biWidth), h = int(info->bmiHeader.biHeight);
    HDC screen = GetDC(0);
    HBITMAP bmp = displayKind ? CreateCompatibleBitmap(screen, w, h) : CreateBitmap(w, h, 1, 1, nullptr);
    HDC mem = bmp ? CreateCompatibleDC(screen) : 0;
    if (mem) {
        HPALETTE old = palette ? SelectPalette(mem, palette, FALSE) : 0;
        if (palette) RealizePalette(mem);
        SetDIBits(mem, bmp, 0, UINT(h), p + 40 + ColourTableBytes(p), info, DIB_RGB_COLORS);
        if (palette) SelectPalette(mem, old, FALSE);
        DeleteDC(mem);
    }
    ReleaseDC(0, screen);
    GlobalUnlock(dib);
    return bmp;
}

// Another program's 32-bit picture (blue, green, red and a byte unused, not
// inks) as a 24-bit one; null when there is no memory for it.
TDib* ColourOf32(TDib& image)
{
    const DWORD w = DWORD(image.Header.biWidth), h = DWORD(image.Header.biHeight);
    TDib* colour = new TDib;
    if (!colour->Allocate(24, w, h)) {
        delete colour;
        return nullptr;
    }
    const auto* src = static_cast<const BYTE*>(GlobalLock(image.hDib));
    auto* dst = static_cast<BYTE*>(GlobalLock(colour->hDib));
    if (src && dst) {
        const std::size_t in = std::size_t(w) * 4, out = (std::size_t(w) * 3 + 3) / 4 * 4;
        for (DWORD y = 0; y < h; ++y) {
            const BYTE* s = src + 40 + in * y;
            BYTE* d = dst + 40 + out * y;
            for (DWORD x = 0; x < w; ++x, s += 4, d += 3) d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
    }
    if (src) GlobalUnlock(image.hDib);
    if (dst) GlobalUnlock(colour->hDib);
    return colour;
}

} // namespace

void TEditorFrame::ExportClipboard()
{
    if (!ClipDib || !ClipDib->hDib || !bClipValid) return;
    NoProgressWindows quiet;
    HGLOBAL offer = PrepareOffer(*ClipDib, *ClipMsk);
    if (!offer) return;
    HPALETTE palette = 0;
    if (ConvertsForClipboard(wClipDepth, ClipDib->Header.biBitCount == 32 ? 24 : ClipDib->Header.biBitCount)) {
        HGLOBAL converted = ConvertDepth(offer, wClipDepth, &palette);
        GlobalFree(offer);
        if (!converted) return;
        offer = converted;
    } else {
        palette = ClipDib->GetPalette();
    }
    HANDLE data = 0;
    if (wClipFormat == kClipFormatBitmap) {
        data = BitmapOf(offer, palette, wClipDepth == TDibWindow::DevDepth);
        GlobalFree(offer);
    } else if (wClipFormat == kClipFormatDib) {
        data = offer;
    } else {
        GlobalFree(offer);
    }
    if (!data || !OpenClipboard(HWindow)) {
        if (data) wClipFormat == kClipFormatBitmap ? (void)DeleteObject(data) : (void)GlobalFree(data);
        if (palette) DeleteObject(palette);
        return;
    }
    EmptyClipboard();
    SetClipboardData(wClipFormat == kClipFormatBitmap ? CF_BITMAP : CF_DIB, data);
    if (palette) SetClipboardData(CF_PALETTE, palette);
    hClipPal = 0;
    CloseClipboard();
}

void TEditorFrame::ImportClipboard()
{
    if (GetClipboardOwner() == HWindow || !OpenClipboard(HWindow)) return;
    NoProgressWindows quiet;
    bClipValid = 0;
    HPALETTE palette = HPALETTE(GetClipboardData(CF_PALETTE));
    HGLOBAL dib = HGLOBAL(GetClipboardData(CF_DIB));
    HBITMAP bitmap = HBITMAP(GetClipboardData(CF_BITMAP));
    if (dib)
        AdoptClipboardDib(dib);
    else if (bitmap)
        AdoptClipboardBitmap(bitmap, palette);
    CloseClipboard();
    RefreshMenu();
}

// A DIB of another program: a copy of it, checked against its block, in the
// editor's working depth; the editor's clipboard image stays when it fails.
bool TEditorFrame::AdoptClipboardDib(HGLOBAL dib)
{
    HGLOBAL copy = DuplicateBlock(dib);
    if (!copy) return false;
    TDib* image = new TDib;
    if (!image->SetHandle(copy)) {
        GlobalFree(copy);
        delete image;
        return false;
    }
    // Another program's 32-bit pixels are blue, green, red, not inks.
    if (image->Header.biBitCount == 32 && image->Header.biCompression == 0) {
        TDib* colour = ColourOf32(*image);
        Release(image);
        image = colour;
        if (!image) return false;
    }
    const bool ok = image->AdjustToFullcolor() != 0;
    TDib* mask = ok ? new TDib : nullptr;
    if (!ok || !mask->Allocate(8, DWORD(image->Header.biWidth), DWORD(image->Header.biHeight))) {
        Release(image);
        delete mask;
        return false;
    }
    RECT all{0, 0, std::int16_t(mask->Header.biWidth), std::int16_t(mask->Header.biHeight)};
    mask->FillDIB(&all, UINT(0), 0xFF);
    ReplaceClipboardImage(image, mask);
    return true;
}

// A bitmap of another program, read through the screen with the clipboard's
// palette: 8 bits when it is monochrome, else 24.
bool TEditorFrame::AdoptClipboardBitmap(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP b{};
    if (!GetObject(bitmap, sizeof b, &b) || b.bmWidth <= 0 || b.bmHeight <= 0) return false;
    const bool mono = b.bmPlanes == 1 && b.bmBitsPixel == 1;
    TDib* image = new TDib;
    TDib* mask = new TDib;
    if (!image->Allocate(mono ? 8 : 24, DWORD(b.bmWidth), DWORD(b.bmHeight)) ||
        !mask->Allocate(8, DWORD(b.bmWidth), DWORD(b.bmHeight))) {
        Release(image);
        Release(mask);
        return false;
    }
    RECT all{0, 0, b.bmWidth, b.bmHeight};
    mask->FillDIB(&all, UINT(0), 0xFF);
    auto* p = static_cast<BYTE*>(GlobalLock(image->hDib));
    HDC screen = GetDC(0);
    HPALETTE old = palette ? SelectPalette(screen, palette, FALSE) : 0;
    if (palette) RealizePalette(screen);
    int rows = p ? GetDIBits(screen, bitmap, 0, UINT(b.bmHeight), p + 40 + ColourTableBytes(p),
                       reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS)
                 : 0;
    if (palette) SelectPalette(screen, old, FALSE);
    ReleaseDC(0, screen);
    if (p) GlobalUnlock(image->hDib);
    if (rows <= 0 || (mono && !image->AdjustToFullcolor())) {
        Release(image);
        Release(mask);
        return false;
    }
    ReplaceClipboardImage(image, mask);
    return true;
}

// The editor's clipboard image becomes `image` with `mask` (both adopted).
void TEditorFrame::ReplaceClipboardImage(TDib* image, TDib* mask)
{
    ClipDib->Clear();
    ClipDib->SetHandle(image->hDib);
    ClipDib->Mode = image->Mode;
    delete image;
    ClipMsk->Clear();
    ClipMsk->SetHandle(mask->hDib);
    delete mask;
}

void TEditorFrame::WMActivateApp(RTMessage msg)
{
    if (msg.WParam)
        ImportClipboard();
    else
        ExportClipboard();
    DefWndProc(msg);
}

// --- the settings ---

namespace {

class TClipboardDialog : public TDialog {
public:
    TClipboardDialog(TWindowsObject* parent, ClipChoice* choice)
        : TDialog(parent, ResourceName("CLIPBOARD").c_str()), choice_(choice)
    {}
    void SetupWindow() override
    {
        TDialog::SetupWindow();
        for (const char* entry : {"DDB(Color)", "DDB(mono)", "DIB"})
            SendDlgItemMessage(HWindow, kFormatCombo, CB_ADDSTRING, 0, PtrToLParam(entry));
        SendDlgItemMessage(HWindow, kFormatCombo, CB_SETCURSEL, WPARAM(*choice_), 0);
    }
    void Ok(TMessage& msg) override
    {
        LRESULT entry = SendDlgItemMessage(HWindow, kFormatCombo, CB_GETCURSEL, 0, 0);
        if (entry >= 0 && entry <= 2) *choice_ = ClipChoice(entry);
        TDialog::Ok(msg);
    }

private:
    ClipChoice* choice_;
};

} // namespace

void TEditorFrame::CMClipboardSettings(RTMessage)
{
    ClipChoice choice = InitialClipChoice(wClipFormat, wClipDepth);
    if (GetModule()->ExecDialog(new TClipboardDialog(this, &choice)) != IDOK) return;
    WORD format = 0, depth = 0;
    ClipSettingsOf(choice, format, depth);
    wClipFormat = format;
    wClipDepth = depth ? depth : TDibWindow::DevDepth;
}
