// The tool members the dispatch reaches, as the window has them before the
// painting, retouch, selection, edit and transform tools take them over:
// they do nothing, except that the rubber line's releases end the line and a
// stroke's release ends the drag it stands for.
#include "editor/window/TDibWindow.h"

void TDibWindow::LineLButtonUP(TMessage&, POINT) { EndRubberLine(); }
void TDibWindow::GradLButtonUP(TMessage&, POINT) { EndRubberLine(); }
void TDibWindow::LineRButtonDown(TMessage&) {}

void TDibWindow::BucketLButtonDown(TMessage&, POINT) {}
void TDibWindow::PencilLButtonDown(TMessage&, POINT) {}
void TDibWindow::PencilMouseMove(TMessage&, POINT) {}
void TDibWindow::PencilLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::EraseLButtonDown(TMessage&, POINT) {}
void TDibWindow::EraseMouseMove(TMessage&, POINT) {}
void TDibWindow::EraseLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::EraseRButtonDown(TMessage&) {}
void TDibWindow::BrushLButtonDown(TMessage&, POINT) {}
void TDibWindow::BrushMouseMove(TMessage&, POINT) {}
void TDibWindow::BrushLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::BrushRButtonDown(TMessage&) {}
void TDibWindow::AirBrushLButtonDown(TMessage&, POINT) {}
void TDibWindow::AirBrushMouseMove(TMessage&, POINT) {}
void TDibWindow::AirBrushLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::AirBrushRButtonDown(TMessage&) {}
void TDibWindow::CloneLButtonDown(TMessage&, POINT) {}
void TDibWindow::CloneMouseMove(TMessage&, POINT) {}
void TDibWindow::CloneLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::CloneRButtonDown(TMessage&) {}
void TDibWindow::SmudgeLButtonDown(TMessage&, POINT) {}
void TDibWindow::SmudgeMouseMove(TMessage&, POINT) {}
void TDibWindow::SmudgeLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::SmudgeRButtonDown(TMessage&) {}
void TDibWindow::BlurLButtonDown(TMessage&, POINT) {}
void TDibWindow::BlurMouseMove(TMessage&, POINT) {}
void TDibWindow::BlurLButtonUP(TMessage&, POINT) { Info.bTracking = 0; }
void TDibWindow::BlurRButtonDown(TMessage&) {}

void TDibWindow::CMLoadAlpha(TMessage&) {}
void TDibWindow::CMSaveAlpha(TMessage&) {}
void TDibWindow::CMPaintRegion(TMessage&) {}

// The alpha channel's load is a step of the document files.
BOOL TDibWindow::UndoAlpha() { return FALSE; }
BOOL TDibWindow::RedoAlpha() { return FALSE; }
