// The frame's commands that open and close documents: New, Open, Close,
// import and export, dropped files and the command line.
#include <cstring>

#include "editor/app/command_ids.h"
#include "editor/app/command_line.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/new_file_dialog.h"
#include "editor/app/outside_libraries.h"
#include "editor/window/window_texts.h"
#include "platform/owl/application.h"
#include "platform/user/commdlg.h"

using namespace tsedit;

namespace {

constexpr int kStringLibrary = 4;
constexpr WORD kOpenedFromFile = 0x0001;
constexpr WORD kImported = 0x0002;

// The Open dialog's preview switch, as the hook left it after the last
// successful Open.
thread_local WORD openPreview = 0; // each running copy of the program has its own

} // namespace

// The number for the title is used up before the window is made, so an open that fails still
// leaves a gap in the numbering. A window that ends up with no image is closed here, and callers
// get null.
TDibWindow* TEditorFrame::OpenDocument(LPCSTR fileName, TDib* image, WORD fileFlags, bool reportNoImage)
{
    // Eight bytes hold the longest 16-bit number, "-32768", with its terminator.
    char title[8];
    wsprintf(title, "%d", int(iDocNumber));
    ++iDocNumber;
    auto* doc = new TDibWindow(this, title, fileName, image, GetModule());
    if (!GetModule()->MakeWindow(doc)) return nullptr;
    if (!doc->bHasImage) {
        // Only New says why: a file that cannot be read has had its own message.
        if (reportNoImage)
            ShowMessage(HWindow,
                "データのサイズが大きすぎるか \r メモリー不足です。\x01The picture is too large \r or memory is short.",
                "新規作成の失敗\x01New failed", MB_OK | MB_ICONHAND);
        doc->CloseWindow();
        return nullptr;
    }
    // The caller's flags are added to the ones the window has already set, and only once the
    // window is known to stay open.
    doc->wFileFlags |= fileFlags;
    RefreshMenu();
    return doc;
}

void TEditorFrame::CMNew(RTMessage)
{
    // NewFileData is static, so it carries over from one New to the next. A picture on the
    // editor's clipboard replaces that size before the dialog gets the address.
    if (ClipDib && ClipDib->hDib) {
        TDibWindow::NewFileData.wWidth = WORD(ClipDib->Header.biWidth);
        TDibWindow::NewFileData.wHeight = WORD(ClipDib->Header.biHeight);
        TDibWindow::NewFileData.wWidthUnit = 0;
        TDibWindow::NewFileData.wHeightUnit = 0;
        TDibWindow::NewFileData.wResUnit = 0;
    }
    if (GetModule()->ExecDialog(new TNewFileDialog(this, &TDibWindow::NewFileData)) != IDOK) return;
    OpenDocument("", nullptr, 0, true);
}

void TEditorFrame::CMOpen(RTMessage)
{
    char file[256] = {};
    // The same list as the alpha channel's Open.
    std::string filters = ts::dib::WindowFilters({"ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp;*.dib)\x01"
                                                  "Bitmaps (*.bmp;*.dib)",
        "*.bmp;*.dib", "ﾏｽｸﾌｧｲﾙ (*.msk)\x01Mask files (*.msk)", "*.msk",
        "すべてのﾌｧｲﾙ (*.*)\x01"
        "All files (*.*)",
        "*.*"});
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = HWindow;
    ofn.hInstance = GetInstance();
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "bmp";
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    char libraryName[32] = {};
    if (LoadString(GetInstance(), kStringLibrary, libraryName, sizeof libraryName) <= 0)
        std::strcpy(libraryName, "Tsdib.dll");
    // A 16-bit LoadLibrary reports failure as a value below 32, so such a handle is neither
    // searched for the hook nor freed. Without the hook the standard dialog opens and openPreview
    // plays no part.
    HINSTANCE library = LoadLibrary(libraryName);
    FARPROC hook = library >= 32 ? GetProcAddress(library, "KVTPATHOOKPROC") : nullptr;
    // The dialog structure holds only pointers, so this string, like filters, must be a local that
    // lives until GetOpenFileName returns.
    std::string templateName = ResourceName("KVTFILEOPEN");
    if (hook) {
        ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
        ofn.lpTemplateName = templateName.c_str();
        ofn.lpfnHook = ts::ProcAs<LPOFNHOOKPROC>(hook);
        // The low word carries the switch and bit 16 is always set: an openPreview of 1 is passed
        // as 0x10001. The same field brings the new state back in its low word.
        ofn.lCustData = LPARAM(0x10000L + openPreview);
    }
    BOOL ok = GetOpenFileName(&ofn);
    if (ok && hook) openPreview = WORD(ofn.lCustData);
    // The hook's code lies in this library, so it can be freed only after the dialog has returned.
    if (library >= 32) FreeLibrary(library);
    if (!ok) {
        // GetOpenFileName returns false for Cancel as well as for a failure, so this call is
        // reached in both cases.
        TDibWindow::CommDlgError(HWindow);
        return;
    }
    OpenDocument(file, nullptr, kOpenedFromFile);
}

void TEditorFrame::CMClose(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->CloseWindow();
    RefreshMenu();
}

void TEditorFrame::CMRevert(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->Revert();
}

void TEditorFrame::CMSetPattern(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->SetPattern();
}

void TEditorFrame::CMShowAlpha(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->ShowAlpha();
    RefreshMenu();
}

void TEditorFrame::CMImport(RTMessage)
{
    ForeignFileBlock block{};
    block.word = 8;
    // A successful return without a picture handle counts as nothing imported, and no window is
    // opened.
    if (!ImportForeign(HWindow, block) || !block.hDib) return;
    // ImportForeign fills the path, and the forced zero at the end keeps later string reads inside
    // the field.
    block.path[sizeof block.path - 1] = 0;
    auto* image = new TDib;
    image->SetHandle(block.hDib);
    image->AdjustToFullcolor();
    OpenDocument(block.path, image, kImported);
}

void TEditorFrame::CMExport(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc || !doc->Dib) return;
    ForeignFileBlock block{};
    block.word = 8;
    block.hDib = WORD(doc->Dib->hDib);
    ExportForeign(HWindow, block);
}

void TEditorFrame::CMInkSettings(RTMessage) { InkDialog(HWindow); }

void TEditorFrame::WMDropFiles(RTMessage msg)
{
    HDROP drop = HDROP(msg.WParam);
    // Index 0xFFFF asks for the number of dropped files. With a null buffer the call gives a
    // name's length without its terminator, which is why one byte is added below.
    UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFile(drop, i, nullptr, 0);
        std::string name(length + 1, '\0');
        DragQueryFile(drop, i, name.data(), length + 1);
        // Drops the byte that held the terminator, so the string's size equals the length of the
        // name.
        name.resize(std::strlen(name.c_str()));
        OpenDocument(name.c_str(), nullptr, 0);
    }
    RefreshMenu();
    // DragFinish frees the drop handle, so it has to follow the last DragQueryFile.
    DragFinish(drop);
}

void TEditorFrame::CMOpenCommandLine(RTMessage)
{
    TApplication* app = CurrentApplication();
    // SetupWindow posts the command that leads here, so the frame is complete before the first
    // document opens. Each name is opened on its own, and one that fails does not stop the rest.
    for (const std::string& name : SplitCommandLine(app ? app->lpCmdLine : nullptr))
        OpenDocument(name.c_str(), nullptr, 0);
    RefreshMenu();
}
