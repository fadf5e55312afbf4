// The document's one step of undo and redo: DoRedo applies the step that
// wUndo names (its first application, or again after an undo), DoUndo takes
// it back; each kind has its pair of members.
#include "editor/window/TDibWindow.h"

namespace {

constexpr WORD kKindBits = 0x3FFF;
constexpr WORD kStateBits = 0xC000;

} // namespace

void TDibWindow::DoRedo()
{
    WORD kind = wUndo & kKindBits;
    // Nothing to apply, or applied already.
    if (!kind || (wUndo & kStateBits) == UNDO_DONE) return;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    switch (kind) {
    case UNDO_FILTER: RedoFilter(); break;
    default: break;
    }
    wUndo = WORD(kind | UNDO_DONE);
    ++iModified;
    SetCursor(old);
}

void TDibWindow::DoUndo()
{
    WORD kind = wUndo & kKindBits;
    if (!kind || (wUndo & kStateBits) != UNDO_DONE) return;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    switch (kind) {
    case UNDO_FILTER: UndoFilter(); break;
    default: break;
    }
    wUndo = WORD(kind | UNDO_UNDONE);
    --iModified;
    SetCursor(old);
}

// The image and its other version change places; the display follows the
// whole image, or the selection's box when only that was replaced.
void TDibWindow::RedoFilter()
{
    bWholeImage = IsRectEmpty(&rcMask) || EqualRect(&rcMask, &rcImage);
    TDib* other = UndoDib;
    UndoDib = Dib;
    Dib = other;
    RECT r = bWholeImage ? rcImage : rcMask;
    UpdateDDBfromDIB(&r, Dib);
    UpdateSelection(&r);
}

void TDibWindow::UndoFilter() { RedoFilter(); }
