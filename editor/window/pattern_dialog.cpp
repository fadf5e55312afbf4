/*
 * Selecting a file or clicking the kIdShow button runs the base class's name check, loads the file
 * into Preview, then refreshes the child window and the size text. The child borrows the image,
 * which the dialog creates and frees, and draws it later, in Paint.
 */
#include "editor/window/pattern_dialog.h"

#include "editor/window/pattern_preview.h"

TPreview::TPreview(TWindowsObject* parent, int id, TDib* image, int, TModule* module)
    : TWindow(parent, nullptr, module), Image(image)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    Attr.Id = id;
}

void TPreview::GetWindowClass(WNDCLASS& wc)
{
    TWindow::GetWindowClass(wc);
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
}

void TPreview::Paint(HDC, PAINTSTRUCT&)
{
    if (Image && Image->hDib) ts::dib::DrawPreview(HWindow, *Image);
}

DEFINE_RESPONSE_TABLE(TPatDialog, TFileDialog)
EV_CHILD_NOTIFY(ID_FLIST, TPatDialog::HandleFList), EV_CHILD_NOTIFY(TPatDialog::kIdShow, TPatDialog::HandleButton),
    END_RESPONSE_TABLE(TPatDialog, TFileDialog);

TPatDialog::TPatDialog(TWindowsObject* parent, LPSTR path, TModule* module)
    : TFileDialog(parent, MAKEINTRESOURCE(SD_FILEOPEN), path, module),
      Preview(new TDib),
      PreviewWindow(new TPreview(this, kIdPreview, Preview, 0, module))
{}

TPatDialog::~TPatDialog()
{
    Preview->Clear();
    delete Preview;
}

BOOL TPatDialog::UpdateDIB()
{
    // FilePath is used only once the base check has passed. A refused name leaves the former
    // picture in Preview, while a failed read empties it.
    if (!TFileDialog::CanClose()) return FALSE;
    return ts::dib::ReadPreview(FilePath, *Preview) ? TRUE : FALSE;
}

void TPatDialog::ShowPreview()
{
    // No erase is asked for, since DrawPreview fills the client area white itself.
    if (PreviewWindow->HWindow) InvalidateRect(PreviewWindow->HWindow, nullptr, FALSE);
    char size[48];
    wsprintf(size, "%ld x %ld", long(Preview->Header.biWidth), long(Preview->Header.biHeight));
    SetDlgItemText(HWindow, kIdSize, size);
}

void TPatDialog::HandleButton(RTMessage msg)
{
    if (msg.LP.Hi == BN_CLICKED && UpdateDIB()) ShowPreview();
}

void TPatDialog::HandleFList(RTMessage msg)
{
    TFileDialog::HandleFList(msg);
    if (msg.LP.Hi == LBN_SELCHANGE && UpdateDIB()) ShowPreview();
}
