// Save As: the picture under a chosen name at 1, 4, 8, 24 or 32 bits. At
// the picture's own depth the document takes the new name; at another
// depth a converted copy is written (lower depths dithered through KVTUTL,
// higher ones through the image core's conversions) and the document keeps
// its picture, depth and name. The save dialog asks before an existing file
// is replaced.
#include <string>

#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/document_names.h"
#include "editor/window/window_texts.h"
#include "platform/user/commdlg.h"

namespace {

constexpr int kDepths[] = {1, 4, 8, 24, 32};

std::string DepthFilters()
{
    return ts::dib::WindowFilters({"1ﾋﾞｯﾄ (*.bmp)\x01"
                                   "1 bit (*.bmp)",
        "*.bmp",
        "4ﾋﾞｯﾄ (*.bmp)\x01"
        "4 bits (*.bmp)",
        "*.bmp",
        "8ﾋﾞｯﾄ (*.bmp)\x01"
        "8 bits (*.bmp)",
        "*.bmp",
        "24ﾋﾞｯﾄ (*.bmp)\x01"
        "24 bits (*.bmp)",
        "*.bmp",
        "32ﾋﾞｯﾄ (*.bmp)\x01"
        "32 bits (*.bmp)",
        "*.bmp"});
}

// A copy of the picture at `bits`, or null when it cannot be made.
TDib* ConvertedCopy(TDib& picture, int bits, RECT area)
{
    int own = picture.Header.biBitCount;
    if (bits < own) {
        picture.OpenWaitDlg(const_cast<char*>(ts::dib::kTextDither), 0);
        HPALETTE palette = 0;
        HGLOBAL block = KvtConvertDepth(picture.hDib, bits, &area, &palette);
        picture.CloseWaitDlg();
        if (palette) DeleteObject(palette);
        if (!block) return nullptr;
        auto* copy = new TDib;
        if (!copy->SetHandle(block)) {
            GlobalFree(block);
            delete copy;
            return nullptr;
        }
        return copy;
    }
    if (own == 8 && bits == 24) return picture.Dib8to24();
    if (own == 8 && bits == 32) return picture.Dib8to32();
    if (own == 24 && bits == 32) return picture.Dib24to32();
    return nullptr;
}

} // namespace

BOOL TDibWindow::SaveAs()
{
    TDib* picture = bAlphaShown && SavedDib ? SavedDib : Dib;
    if (!picture || !picture->hDib) return FALSE;
    std::string kept = lpszFileName ? lpszFileName : "";
    std::string proposed = ts::dib::ProposedName(lpszFileName, bUntitled != 0, title_);
    char file[256] = {};
    if (!proposed.empty()) lstrcpyn(file, ts::dib::WithExtension(proposed, "BMP").c_str(), sizeof file);

    int own = picture->Header.biBitCount;
    std::string filters = DepthFilters();
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = HWindow;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = own == 8 ? 3 : own == 24 ? 4 : 5;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = "bmp";
    if (!GetSaveFileName(&ofn)) {
        CommDlgError(HWindow);
        return FALSE;
    }
    std::string name = ts::dib::WithDefaultExtension(file, "BMP");
    int bits = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= 5 ? kDepths[ofn.nFilterIndex - 1] : own;

    if (bits == own) {
        SetFileName(name.c_str());
        if (!Write(name.c_str(), picture)) {
            SetFileName(kept.c_str());
            return FALSE;
        }
        // The file is the document's own now: Save writes it again.
        bUntitled = 0;
        wFileFlags |= 1;
        iModified = 0;
        return TRUE;
    }
    // Another depth: the document keeps its picture and name; a copy is
    // written, and counts as the document saved.
    RECT area = {0, 0, std::int16_t(picture->Header.biWidth), std::int16_t(picture->Header.biHeight)};
    TDib* copy = ConvertedCopy(*picture, bits, area);
    if (!copy) return FALSE;
    if (Write(name.c_str(), copy)) {
        wFileFlags |= 1;
        iModified = 0;
    }
    copy->Clear();
    delete copy;
    return FALSE;
}

DWORD TDibWindow::CommDlgError(unsigned owner)
{
    DWORD code = CommDlgExtendedError();
    if (!code) return 0;
    char text[160];
    wsprintf(text,
        ts::dib::WindowText("GetOpenFileName でエラー #%ld が発生しました\x01"
                            "GetOpenFileName failed with error #%ld")
            .c_str(),
        long(code));
    MessageBox(HWND(owner), text, ts::dib::WindowText("警告\x01Warning").c_str(), MB_OK | MB_ICONHAND);
    return code;
}

void TDibWindow::CMFileSave(TMessage&) { Save(); }
void TDibWindow::CMFileSaveAs(TMessage&) { SaveAs(); }
