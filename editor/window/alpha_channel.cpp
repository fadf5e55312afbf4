// The alpha channel: the selection mask loaded from a file as an undoable
// step, saved to a mask file (an 8-bit grey bitmap), and shown in the
// window in place of the picture so the tools edit it as a grey image.
//
// A load keeps both versions of the mask (or of the shown alpha copy) and
// both selection boxes and regions in the stash slots: slots 0 and 1 hold
// the box and region before, 2 and 3 after, 4 the changed rectangle; undo
// and redo hand the regions through the two slots, so none is lost however
// often the step is taken back and applied again.
#include <string>

#include "editor/window/TDibWindow.h"
#include "editor/window/document_names.h"
#include "editor/window/window_texts.h"
#include "platform/user/commdlg.h"

namespace {

void Release(TDib*& image)
{
    if (!image) return;
    image->Clear();
    delete image;
    image = nullptr;
}

} // namespace

BOOL TDibWindow::OpenAlpha()
{
    std::string filters = ts::dib::WindowFilters({"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp;*.dib)\x01"
                                                  "Bitmaps (*.bmp;*.dib)",
        "*.bmp;*.dib", "ﾏｽｸﾌｧｲﾙ (*.msk)\x01Mask files (*.msk)", "*.msk",
        "すべてのﾌｧｲﾙ (*.*)\x01"
        "All files (*.*)",
        "*.*"});
    std::string title = ts::dib::WindowText("αチャネル読み込み\x01Load Alpha Channel");
    char file[256] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = HWindow;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    ofn.lpstrDefExt = "msk";
    if (!GetOpenFileName(&ofn)) {
        CommDlgError(HWindow);
        return FALSE;
    }
    // A floating paste or move is committed first: the loaded mask replaces
    // the selection it floats in.
    FixChange();
    auto* loaded = new TDib;
    if (!Read(file, loaded)) {
        Release(loaded);
        return FALSE;
    }
    if (!loaded->AdjustToFullcolor()) {
        Release(loaded);
        ts::dib::ShowFileFailure(HWindow, file, ts::dib::kTextReadFailed);
        return FALSE;
    }
    Release(FloatDib);
    FloatDib = loaded;
    return Alpha();
}

BOOL TDibWindow::Alpha()
{
    RECT loaded = {0, 0, std::int16_t(FloatDib->Header.biWidth), std::int16_t(FloatDib->Header.biHeight)};
    RECT r;
    if (!FloatDib->hDib || !IntersectRect(&r, &rcImage, &loaded)) {
        FloatDib->Clear();
        return FALSE;
    }
    // The other version of what is edited: the shown alpha copy, or the mask.
    TDib* other = bAlphaShown ? Dib->DibDup() : MaskDib->DibDup();
    if (!other) {
        FloatDib->Clear();
        return FALSE;
    }
    RECT at = r;
    rcStash[4] = r;
    rcStash[0] = rcMask;
    rcStash[1] = rcRgn;
    if (hStashRgn[0]) DeleteObject(hStashRgn[0]);
    hStashRgn[0] = hRgn;
    hRgn = 0;
    Release(UndoDib);
    if (bAlphaShown) {
        // The selection in force stays the mask as it was when shown.
        other->PasteDIB(&at, FloatDib);
        UndoDib = other;
    } else {
        // Pasted with the format conversion: a colour file comes as grey.
        UndoDib = other;
        MaskDib->PasteDIB(&at, FloatDib);
        UpdateMask();
        TDib* loadedMask = MaskDib;
        MaskDib = UndoDib;
        UndoDib = loadedMask;
    }
    FloatDib->Clear();
    rcStash[2] = rcMask;
    rcStash[3] = rcRgn;
    if (hStashRgn[1]) DeleteObject(hStashRgn[1]);
    hStashRgn[1] = hRgn;
    hRgn = 0;
    wUndo = UNDO_NONE | UNDO_ALPHA;
    bMoveChain = 0;
    DoRedo();
    return TRUE;
}

// The two versions change places, and so do the boxes and regions.
BOOL TDibWindow::RedoAlpha()
{
    rcMask = rcStash[2];
    rcRgn = rcStash[3];
    HRGN was = hRgn;
    hRgn = hStashRgn[1];
    hStashRgn[1] = 0;
    if (was) {
        if (hStashRgn[0]) DeleteObject(hStashRgn[0]);
        hStashRgn[0] = was;
    }
    ExchangeAlphaVersions();
    return TRUE;
}

BOOL TDibWindow::UndoAlpha()
{
    rcMask = rcStash[0];
    rcRgn = rcStash[1];
    HRGN was = hRgn;
    hRgn = hStashRgn[0];
    hStashRgn[0] = 0;
    if (was) {
        if (hStashRgn[1]) DeleteObject(hStashRgn[1]);
        hStashRgn[1] = was;
    }
    ExchangeAlphaVersions();
    return TRUE;
}

void TDibWindow::ExchangeAlphaVersions()
{
    RECT changed = rcStash[4];
    if (bAlphaShown) {
        TDib* other = UndoDib;
        UndoDib = Dib;
        Dib = other;
        UpdateDDBfromDIB(&changed, Dib);
    } else {
        TDib* other = UndoDib;
        UndoDib = MaskDib;
        MaskDib = other;
    }
    // The frame of the selection changed too: the whole picture repaints.
    InvalidateRect(HWindow, nullptr, FALSE);
}

BOOL TDibWindow::SaveAlphaAs()
{
    std::string filters = ts::dib::WindowFilters({"ﾏｽｸﾌｧｲﾙ (*.msk)\x01Mask files (*.msk)", "*.msk"});
    std::string title = ts::dib::WindowText("ﾏｽｸﾌｧｲﾙ書き込み\x01Save Mask File");
    std::string proposed = ts::dib::ProposedName(lpszFileName, bUntitled != 0, title_);
    // The whole path fits, however long (the old 80-character buffer did not).
    char file[256] = {};
    if (!proposed.empty()) lstrcpyn(file, ts::dib::WithExtension(proposed, "MSK").c_str(), sizeof file);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = HWindow;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = "msk";
    if (!GetSaveFileName(&ofn)) {
        CommDlgError(HWindow);
        return FALSE;
    }
    std::string name = ts::dib::WithDefaultExtension(file, "MSK");
    return Write(name.c_str(), bAlphaShown ? Dib : MaskDib);
}

// Editing the alpha channel: the picture is set aside and a grey copy of the
// mask takes its place; going back, the edited copy becomes the mask.
BOOL TDibWindow::ShowAlpha()
{
    FixChange();
    if (!bAlphaShown) {
        TDib* copy = MaskDib->DibDup();
        if (!copy) return FALSE;
        copy->Mode = MODE_GREY;
        SavedDib = Dib;
        Dib = copy;
        wBytesPerPixel = 1;
        bAlphaShown = 1;
    } else {
        Release(MaskDib);
        MaskDib = Dib;
        Dib = SavedDib;
        SavedDib = nullptr;
        wBytesPerPixel = WORD(Dib->Header.biBitCount / 8);
        bAlphaShown = 0;
        UpdateMask();
    }
    // Same size: the display copy is made again where the window was scrolled.
    int x = Scroller ? int(Scroller->XPos) : 0, y = Scroller ? int(Scroller->YPos) : 0;
    SetupDisplay();
    if (Scroller) Scroller->ScrollTo(x, y);
    InvalidateRect(HWindow, nullptr, FALSE);
    return bAlphaShown;
}

void TDibWindow::CMLoadAlpha(TMessage&) { OpenAlpha(); }
void TDibWindow::CMSaveAlpha(TMessage&) { SaveAlphaAs(); }
