// The frame's commands for the document's view, the palette and panels, the
// colours, help and the About box.
#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/help_path.h"
#include "editor/app/info_panel.h"
#include "editor/app/outside_libraries.h"
#include "editor/app/scale_dialog.h"
#include "editor/app/tool_palette.h"
#include "platform/user/help.h"

using namespace tsedit;

// Menu and notification commands of the frame. Those that act on a picture fetch the active
// document first and do nothing, or fall back to the shared colours, when there is none. The
// palette and information panel are kept by pointer so that a repeated command doesn't open a
// second one. Both colour commands meet in ChooseColour, and the help commands in ShowHelp.
void TEditorFrame::CMZoomIn(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->SetScale(99);
}

void TEditorFrame::CMZoomOut(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->SetScale(-99);
}

void TEditorFrame::CMZoomDialog(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    int scale = doc->GetScale();
    // The dialog works on the local copy through its pointer, so leaving it other than by IDOK
    // keeps the document's scale.
    if (GetModule()->ExecDialog(new TScaleDialog(this, &scale)) == IDOK) doc->SetScale(scale);
}

void TEditorFrame::CMInformation(RTMessage)
{
    // The pointer alone isn't enough: its window must still exist, otherwise a new panel is made.
    if (pInfoPanel && pInfoPanel->HWindow && IsWindow(pInfoPanel->HWindow)) return;
    pInfoPanel = static_cast<TInfoPanel*>(GetModule()->MakeWindow(new TInfoPanel(this)));
    if (pInfoPanel) ShowWindow(pInfoPanel->HWindow, SW_SHOWNOACTIVATE);
    RefreshMenu();
}

// Keeps what SelectTool returns, cut to 16 bits.
void TEditorFrame::CMRotateFree(RTMessage) { iSavedTool = std::int16_t(SelectTool(kToolRotate)); }

void TEditorFrame::CMCreatePalette(RTMessage)
{
    if (pToolPanel) return;
    pToolPanel = static_cast<TToolPanel*>(GetModule()->MakeWindow(new TToolPanel(this)));
    if (!pToolPanel) return;
    int caption = GetSystemMetrics(SM_CYCAPTION);
    // The palette is 48 wide, so its right edge meets that of the full-screen client area: at a
    // width of 1024, x is 976.
    int x = GetSystemMetrics(SM_CXFULLSCREEN) - 48;
    int y = caption + GetSystemMetrics(SM_CYMENU);
    MoveWindow(pToolPanel->HWindow, x, y, 48, caption + 264, TRUE);
    ShowWindow(pToolPanel->HWindow, SW_SHOWNOACTIVATE);
}

void TEditorFrame::CMColorsChanged(RTMessage)
{
    if (pToolPanel) pToolPanel->RefreshChips();
}

void TEditorFrame::CMChooseFore(RTMessage) { ChooseColour(false); }
void TEditorFrame::CMChooseBack(RTMessage) { ChooseColour(true); }

void TEditorFrame::ChooseColour(bool background)
{
    if (!hasColourDialog_) {
        ShowMessage(HWindow,
            "色の設定ダイアログ (KVTART) がありません。\x01The colour dialog (KVTART) is not installed.",
            "Tessera Edit", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TDibWindow* doc = ActiveDocument();
    // The null test comes first because the later ones read the document.
    DocumentKind kind = !doc       ? DocumentKind::None
        : doc->wBytesPerPixel == 1 ? DocumentKind::Grey
        : doc->wBytesPerPixel == 4 ? DocumentKind::Cmyk
                                   : DocumentKind::Colour;
    TDibInfo& info = TDibWindow::Info;
    // References into the shared colours, so the assignments after the dialog change them for the
    // whole program.
    DWORD& rgb = background ? info.crBack : info.crFore;
    DWORD& cmyk = background ? info.cmykBack : info.cmykFore;
    BYTE record[kPickerRecordSize];
    PackPicker(PickerFor(kind, doc && doc->Dib ? doc->Dib->Mode : kModeRgb, rgb, cmyk), record);
    // The dialog gets only the packed bytes, and the choice is read back from the same record.
    ColourDialog(HWindow, record);
    ChosenColour chosen = TakePicked(kind, UnpackPicker(record).colour, InkToRgb, RgbToInk);
    rgb = chosen.rgb;
    cmyk = chosen.cmyk;
    if (doc) (background ? doc->dwBackColor : doc->dwForeColor) = chosen.document;
    // Must come last, since the chips read the colours just stored.
    if (pToolPanel) pToolPanel->RefreshChips();
}

std::string TEditorFrame::HelpFilePath() const { return HelpPath(lpszInstallDir, szHelpFile, programDir_); }

void TEditorFrame::ShowHelp(UINT command, DWORD data) { WinHelp(HWindow, HelpFilePath().c_str(), command, data); }

void TEditorFrame::CMHelpIndex(RTMessage) { ShowHelp(HELP_CONTEXT, 0xC001); }
void TEditorFrame::CMHelpCommands(RTMessage) { ShowHelp(HELP_CONTEXT, 0xD801); }
void TEditorFrame::CMHelpOnHelp(RTMessage) { ShowHelp(HELP_HELPONHELP, 0); }

void TEditorFrame::CMAbout(RTMessage)
{
    // The named string keeps the characters alive while the modal dialog runs.
    std::string name = ResourceName("ABOUT");
    GetModule()->ExecDialog(new TDialog(this, name.c_str()));
}
