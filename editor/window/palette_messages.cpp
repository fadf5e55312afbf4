// The palette messages: the document's palette realised in the foreground
// when its window may choose the colours, in the background otherwise.
#include "editor/window/TDibWindow.h"

void TDibWindow::WMQueryNewPalette(TMessage& msg)
{
    msg.Result = 0;
    if (!hPalette || !HWindow) return;
    HDC dc = GetDC(HWindow);
    HPALETTE old = SelectPalette(dc, hPalette, msg.Message == WM_QUERYNEWPALETTE ? FALSE : TRUE);
    UINT changed = RealizePalette(dc);
    SelectPalette(dc, old, FALSE);
    RealizePalette(dc);
    ReleaseDC(HWindow, dc);
    if (changed > 0) InvalidateRect(HWindow, nullptr, TRUE);
    msg.Result = LRESULT(changed);
}

void TDibWindow::WMPaletteChanged(TMessage& msg)
{
    if (HWND(msg.WParam) != HWindow) WMQueryNewPalette(msg);
    DefWndProc(msg);
}
