// The Edit menu (undo, redo, cut, copy, paste through the editor's
// clipboard images) and the Image menu's transform modes, each on the
// active document.
#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"

using namespace tsedit;

void TEditorFrame::CMUndo(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->DoUndo();
}

void TEditorFrame::CMRedo(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->DoRedo();
}

void TEditorFrame::CMCut(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    // Cut works on the frame's own clipboard images. The flag follows the latest attempt, so a cut
    // that returns false clears a 1 left by an earlier copy.
    bClipValid = WORD(doc->Cut(ClipDib, ClipMsk) ? 1 : 0);
    RefreshMenu();
}

void TEditorFrame::CMCopy(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    bClipValid = WORD(doc->Copy(ClipDib, ClipMsk) ? 1 : 0);
    RefreshMenu();
}

void TEditorFrame::CMPaste(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->Paste(ClipDib, ClipMsk);
}

void TEditorFrame::CMTransform(RTMessage msg)
{
    TDibWindow* doc = ActiveDocument();
    // With an empty selection the command ends here, before the mode or the tool has changed.
    if (!doc || IsRectEmpty(&doc->rcMask)) return;
    int tool = 0;
    switch (msg.WParam) {
    case CMD_STRETCH: tool = kToolStretch; break;
    case CMD_SKEW: tool = kToolSkew; break;
    case CMD_DISTORT: tool = kToolDistort; break;
    case CMD_PERSPECTIVE_H: tool = kToolPerspectiveH; break;
    case CMD_PERSPECTIVE_V: tool = kToolPerspectiveV; break;
    default: return;
    }
    // This comes before SelectTool so that a refusal leaves the current tool in place.
    if (!doc->EnterSkewMode()) return;
    int previous = SelectTool(tool);
    // Going from Stretch to Skew leaves iSavedTool alone, because the previous tool is then
    // kToolStretch itself and not below it.
    if (previous < kToolStretch) iSavedTool = std::int16_t(previous);
}
