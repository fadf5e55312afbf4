// The older pattern dialog the library exports beside the chooser: a file
// dialog (TFileDialog on the file-open template 101) with a preview window
// (TPreview, id 4097) of the named bitmap and its size in item 4098. The
// program itself opens the chooser (TDibWindow::SetPattern) instead.
#pragma once

#include "editor/core/TDib.h"
#include "platform/owl/file_dialog.h"
#include "platform/owl/window.h"

// A child window that paints its picture 1:1 from the top-left corner, on
// white, converted to the screen's depth as the chooser's preview is.
class TPreview : public TWindow {
public:
    TPreview(TWindowsObject* parent, int id, TDib* image, int, TModule* module = nullptr);

    LPCSTR GetClassName() override { return "KVTPREV"; }
    void GetWindowClass(WNDCLASS& wc) override;
    void Paint(HDC dc, PAINTSTRUCT& ps) override;

    TDib* Image;
};

class TPatDialog : public TFileDialog {
public:
    static constexpr int kIdPreview = 4097;
    static constexpr int kIdSize = 4098;
    static constexpr int kIdShow = 4096;

    TPatDialog(TWindowsObject* parent, LPSTR path, TModule* module = nullptr);
    ~TPatDialog() override;

    // Reads the name the dialog accepts into the preview; the read result.
    BOOL UpdateDIB();
    void ShowPreview();
    void HandleButton(RTMessage msg);
    void HandleFList(RTMessage msg) override;

    TDib* Preview;
    TPreview* PreviewWindow;

    DECLARE_RESPONSE_TABLE(TPatDialog);
};
