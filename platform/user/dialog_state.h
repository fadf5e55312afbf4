// The dialog manager's own records, shared by its files: one per dialog
// window, and the helpers the controls use to talk to their dialog.
#pragma once

#include <string>

#include "platform/user/dialogs.h"

namespace ts::user {

struct DialogState {
    DLGPROC proc = nullptr;
    HINSTANCE instance = 0;
    bool modal = false;
    bool ended = false;
    int result = 0;
    HWND savedFocus = 0;
    WORD defId = 0;  // 0: the template's default push button, else IDOK
};

// The dialog of a window, or null when it is not one.
DialogState* DialogOf(HWND hwnd);
// The dialog that holds a control (the control's parent when it is a
// dialog), or 0.
HWND DialogOfControl(HWND control);
// The default push button's id of a dialog.
WORD DefaultId(HWND dialog);

// Dialog units to pixels, from the system font.
constexpr int kBaseUnitX = 8;
constexpr int kBaseUnitY = 16;
inline int DialogX(int units) { return units * kBaseUnitX / 4; }
inline int DialogY(int units) { return units * kBaseUnitY / 8; }

// The letter after '&' in a control's text, upper-cased, or 0.
int MnemonicOf(const std::string& text);

// Controls (controls.cpp): the classes are registered with the window
// system; a control tells its parent through WM_COMMAND.
void RegisterControlClasses();
void NotifyParent(HWND control, WORD code);
// The brush the parent picks with WM_CTLCOLOR (0: the control's own).
HBRUSH ParentBrush(HWND control, HDC hdc, WORD kind);
int ControlKind(HWND hwnd);  // one of the ControlKind values below, or -1
enum ControlKindValue { kButton = 0, kStatic, kEdit, kListBox, kComboBox, kScrollBar };

} // namespace ts::user
