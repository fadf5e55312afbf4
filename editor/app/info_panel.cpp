/*
 * Copies the shared TDibWindow::Info into a plain PointerState, has InfoPanelTexts turn it into
 * texts and writes those to the dialog's controls. The panel stores nothing between refreshes, so
 * each one works from the current shared state.
 */
#include "editor/app/info_panel.h"

#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/info_texts.h"

using namespace tsedit;

TInfoPanel::TInfoPanel(TWindowsObject* parent, TModule* module)
    : TDialog(parent, ResourceName("INFOMATION").c_str(), module)
{}

TInfoPanel::~TInfoPanel()
{
    // The frame checks the panel through this pointer: it must not outlive it.
    if (TEditorFrame* frame = EditorFrame(); frame && frame->pInfoPanel == this) frame->pInfoPanel = nullptr;
}

void TInfoPanel::SetupWindow()
{
    TDialog::SetupWindow();
    Refresh();
}

void TInfoPanel::Refresh()
{
    // The object can exist without its window; a refresh then does nothing.
    if (!HWindow) return;
    const TDibInfo& info = TDibWindow::Info;
    PointerState s;
    s.tracking = info.bTracking != 0;
    s.tool = info.iTool;
    s.start = info.ptStart;
    s.cursor = info.ptCursor;
    s.lastImage = info.rcLastImage;
    s.rgbCursor = info.crCursor;
    s.cmykCursor = info.cmykCursor;
    InfoTexts t = InfoPanelTexts(s);
    // A text that is set but empty blanks its control, while an unset one is skipped.
    for (int i = 0; i < 11; ++i)
        if (t.field[i]) SetDlgItemText(HWindow, 101 + i, t.field[i]->c_str());
    if (t.label203) SetDlgItemText(HWindow, 203, t.label203->c_str());
    if (t.label204) SetDlgItemText(HWindow, 204, t.label204->c_str());
}
