// The pattern chooser: the system's open dialog on the program's template
// "KVTFILEOPEN", whose hook KVTPATHOOKPROC previews the named bitmap with
// its size while "内容表示" (show contents) is checked. The program's Open
// command uses the same hook. The chosen file becomes PatDib, the pattern of
// the program's pattern fills.
#include <cstring>
#include <string>

#include "editor/window/TDibWindow.h"
#include "editor/window/pattern_chooser.h"
#include "editor/window/pattern_preview.h"
#include "editor/window/window_texts.h"
#include "platform/owl/application.h"
#include "platform/user/commdlg.h"
#include "platform/user/far_pointer.h"

namespace {

constexpr int kIdShowContents = 1041;
constexpr int kIdPreview = 1080;
constexpr int kIdSizeText = 1153;

// The chooser's own state, shared by every caller of the library as the
// dialog is modal: the check box as the last chooser left it, the preview
// image, the last name previewed and the dialog's structure.
WORD showContents = 0;
TDib* preview = nullptr;
std::string lastPreviewed;
OPENFILENAME* chooser = nullptr;

void ClearPreview()
{
    if (preview) preview->Clear();
}

// The name in the edit as a path: relative names are in the folder shown.
std::string TypedPath(HWND dlg)
{
    char name[256] = {};
    GetDlgItemText(dlg, kIdFileName, name, sizeof name);
    std::string typed = name;
    if (typed.size() >= 2 && typed[1] == ':') return typed;
    char dir[256] = {};
    GetDlgItemText(dlg, kIdDirText, dir, sizeof dir);
    std::string folder = dir;
    if (typed.empty() || folder.empty()) return typed;
    if (typed[0] == '\\') return folder.substr(0, 2) + typed;
    if (folder.back() != '\\') folder += '\\';
    return folder + typed;
}

void PreviewTyped(HWND dlg)
{
    std::string path = TypedPath(dlg);
    if (path == lastPreviewed) return;
    lastPreviewed = path;
    ClearPreview();
    // Names being typed and patterns ("*.BMP") are no pictures: nothing shown.
    if (path.find_first_of("*?") != std::string::npos || !ts::dib::ReadPreview(path.c_str(), *preview)) return;
    char size[48];
    wsprintf(size, "%ld x %ld", long(preview->Header.biWidth), long(preview->Header.biHeight));
    SetDlgItemText(dlg, kIdSizeText, size);
    ts::dib::DrawPreview(GetDlgItem(dlg, kIdPreview), *preview);
}

void Release(TDib*& image)
{
    if (!image) return;
    image->Clear();
    delete image;
    image = nullptr;
}

} // namespace

UINT KVTPATHOOKPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!preview) preview = new TDib;
    switch (message) {
    case WM_INITDIALOG:
        chooser = LParamToPtr<OPENFILENAME>(lParam);
        CheckDlgButton(dlg, kIdShowContents, chooser ? LOWORD(DWORD(chooser->lCustData)) : 0);
        lastPreviewed.clear();
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            if (chooser) chooser->lCustData = LPARAM(IsDlgButtonChecked(dlg, kIdShowContents) ? 1 : 0);
            ClearPreview();
        } else if (wParam == IDCANCEL) {
            ClearPreview();
        } else if (wParam == kIdFileName && HIWORD(DWORD(lParam)) == EN_CHANGE &&
            IsDlgButtonChecked(dlg, kIdShowContents)) {
            PreviewTyped(dlg);
        }
        return FALSE;
    case WM_NCDESTROY: chooser = nullptr; return FALSE;
    default: return FALSE;
    }
}

namespace ts::dib {

WORD& PatternShowContents() { return showContents; }

void ReleasePatternPreview() { Release(preview); }

} // namespace ts::dib

BOOL TDibWindow::SetPattern()
{
    if (!PatDib) PatDib = new TDib;
    TApplication* app = CurrentApplication();
    std::string filters = ts::dib::WindowFilters({"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp;*.dib)\x01"
                                                  "Bitmaps (*.bmp;*.dib)",
        "*.bmp;*.dib",
        "すべてのﾌｧｲﾙ (*.*)\x01"
        "All files (*.*)",
        "*.*"});
    std::string title = ts::dib::WindowText("パターン読み込み\x01Load Pattern");
    std::string templateName = ts::dib::WindowResource("KVTFILEOPEN");
    char file[256] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = HWindow;
    ofn.hInstance = app ? app->hInstance : 0;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    ofn.lpstrDefExt = "bmp";
    ofn.lpfnHook = &KVTPATHOOKPROC;
    ofn.lpTemplateName = templateName.c_str();
    ofn.lCustData = LPARAM(showContents);
    if (!GetOpenFileName(&ofn)) {
        CommDlgError(HWindow);
        return FALSE;
    }
    showContents = LOWORD(DWORD(ofn.lCustData));
    // A pattern that cannot be read (or normalised) leaves no pattern at all.
    if (Read(file, PatDib)) {
        if (PatDib->AdjustToFullcolor()) return TRUE;
        ts::dib::ShowFileFailure(HWindow, file, ts::dib::kTextReadFailed);
    }
    Release(PatDib);
    return FALSE;
}
