// The frame's Edit commands: undo and redo of the active document.
#include "editor/app/editor_frame.h"

void TEditorFrame::CMUndo(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->DoUndo();
}

void TEditorFrame::CMRedo(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) doc->DoRedo();
}
