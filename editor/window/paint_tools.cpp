// The paint brush (tool 13), airbrush (14) and eraser (11): strokes of the
// shared engine that lay the foreground colour, a sprayed foreground colour
// (thinned by the stroke's threshold table, at a quarter of the coverage),
// or the background colour.
#include "editor/window/TDibWindow.h"
#include "editor/window/stamp_core.h"

namespace {
constexpr int kColour = int(ts::paint::StampPaint::Colour);
constexpr int kSpray = int(ts::paint::StampPaint::Spray);
} // namespace

void TDibWindow::BrushLButtonDown(TMessage&, POINT p) { StartToolStroke(hPaintBrush, p, TOOL_BRUSH); }
void TDibWindow::BrushMouseMove(TMessage& msg, POINT p) { PaintStamp(msg, p, kColour, dwForeColor); }
void TDibWindow::BrushLButtonUP(TMessage&, POINT) { BrushLButtonUP(TOOL_BRUSH, hPaintBrush); }
void TDibWindow::BrushRButtonDown(TMessage&) { BrushRButtonDown(TOOL_BRUSH, hPaintBrush); }

void TDibWindow::AirBrushLButtonDown(TMessage&, POINT p) { StartToolStroke(hAirBrush, p, TOOL_AIRBRUSH); }
void TDibWindow::AirBrushMouseMove(TMessage& msg, POINT p) { PaintStamp(msg, p, kSpray, dwForeColor); }
void TDibWindow::AirBrushLButtonUP(TMessage&, POINT) { BrushLButtonUP(TOOL_AIRBRUSH, hAirBrush); }
void TDibWindow::AirBrushRButtonDown(TMessage&) { BrushRButtonDown(TOOL_AIRBRUSH, hAirBrush); }

void TDibWindow::EraseLButtonDown(TMessage&, POINT p) { StartToolStroke(hErase, p, TOOL_ERASER); }
void TDibWindow::EraseMouseMove(TMessage& msg, POINT p) { PaintStamp(msg, p, kColour, dwBackColor); }
void TDibWindow::EraseLButtonUP(TMessage&, POINT) { BrushLButtonUP(TOOL_ERASER, hErase); }
void TDibWindow::EraseRButtonDown(TMessage&) { BrushRButtonDown(TOOL_ERASER, hErase); }
