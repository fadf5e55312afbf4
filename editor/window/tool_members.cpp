// The tool members the dispatch reaches that other parts of the window have
// not taken over yet: they do nothing.
#include "editor/window/TDibWindow.h"

void TDibWindow::CMLoadAlpha(TMessage&) {}
void TDibWindow::CMSaveAlpha(TMessage&) {}

// The alpha channel's load is a step of the document files.
BOOL TDibWindow::UndoAlpha() { return FALSE; }
BOOL TDibWindow::RedoAlpha() { return FALSE; }
