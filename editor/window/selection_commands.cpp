// The Area menu's selection commands: select all, deselect all, invert the
// selection and feather its edge.
#include <algorithm>
#include <cstring>

#include "editor/window/TDibWindow.h"

void TDibWindow::CMSelectAll(TMessage&)
{
    FixChange();
    if (!MaskDib->hDib) return;
    HRGN all = CreateRectRgnIndirect(&rcImage);
    if (!all) return;
    if (hRgn) DeleteObject(hRgn);
    hRgn = all;
    if (BYTE* top = MaskDib->GetLinePointer(0)) {
        std::memset(top - std::uint64_t(MaskDib->Header.biHeight - 1) * MaskDib->LineBytes, 255,
            std::size_t(MaskDib->Header.biHeight) * MaskDib->LineBytes);
        GlobalUnlock(MaskDib->hDib);
    }
    rcMask = rcRgn = rcImage;
    UpdateSelection(&rcImage);
}

void TDibWindow::CMDeselectAll(TMessage&)
{
    FixChange();
    DropSelection();
}

void TDibWindow::CMInverseRegion(TMessage&)
{
    FixChange();
    MaskDib->DibInvert();
    UpdateMask();
    UpdateSelection(&rcImage);
}

void TDibWindow::CMBlurRegion(TMessage&)
{
    FixChange();
    if (IsRectEmpty(&rcRgn)) return;
    UINT width = std::clamp<UINT>(uiBlurWidth, 1, 5);
    // rcRgn takes the grown box, cut to the picture.
    MaskDib->DibBlur(width, &rcRgn);
}
