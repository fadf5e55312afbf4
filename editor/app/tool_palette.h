// The tool palette "KVTPANEL": a modeless dialog beside the frame's right
// edge with the tool control "KVTTOOL" (2 x 9 cells of the bitmap "PANEL";
// a press selects, a double click opens the tool's settings) and the two
// colour chips "KVTCOLOR" (foreground 103, background 102; a press chooses
// the colour). It turns their notifications into the frame's commands.
#pragma once

#include <string>

#include "platform/owl/dialog.h"

constexpr int ID_TOOLS = 101;
constexpr int ID_BACK_CHIP = 102;
constexpr int ID_FORE_CHIP = 103;
// A chip's colour: wParam 0, lParam the COLORREF; the chip repaints.
constexpr UINT CHIP_SETCOLOR = 0x0400 + 100;
// The tool control's selected cell (0 to 17): as the result, and to set it
// (wParam the cell).
constexpr UINT TOOL_GETCELL = 0x0400 + 101;
constexpr UINT TOOL_SETCELL = 0x0400 + 102;

// Registers the classes KVTTOOL, KVTCOLOR and BMPCTRL of the program.
bool RegisterEditorControls(HINSTANCE instance);

class TToolPanel : public TDialog {
public:
    explicit TToolPanel(TWindowsObject* parent, TModule* module = nullptr);
    ~TToolPanel() override;
    void SetupWindow() override;
    // Both chips from the active document's display colours, or from the
    // shared colours without one.
    void RefreshChips();
    void WMCommand(TMessage& msg) override;
    // The palette is narrower than the system's smallest captioned window.
    void WMGetMinMaxInfo(TMessage& msg);
    DECLARE_RESPONSE_TABLE(TToolPanel);
};
