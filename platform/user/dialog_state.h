// The dialog manager's own records, shared by its files: one per dialog
// window, and the helpers the controls use to talk to their dialog.
#pragma once

#include <string>

#include "platform/user/dialog_readback.h"
#include "platform/user/dialogs.h"
#include "platform/user/rect_set.h"

namespace ts::user {

struct DialogState {
    DLGPROC proc = nullptr;
    HINSTANCE instance = 0;
    bool modal = false;
    bool ended = false;
    int result = 0;
    HWND savedFocus = 0;
    WORD defId = IDOK;  // the template's default push button, else IDOK
};

// The dialog of a window, or null when it is not one.
DialogState* DialogOf(HWND hwnd);
// The default push button's id of a dialog.
WORD DefaultId(HWND dialog);

// The dialog manager's own message to a button: press it as a click would.
constexpr UINT kButtonClick = WM_USER + 0x3F0;

// Dialog units to pixels, from the system font.
constexpr int kBaseUnitX = 8;
constexpr int kBaseUnitY = 16;
inline int DialogX(int units) { return units * kBaseUnitX / 4; }
inline int DialogY(int units) { return units * kBaseUnitY / 8; }

// The letter after '&' in a control's text, upper-cased, or 0 (the menus'
// rule, defined with them).
int MnemonicOf(const std::string& text);

// Controls (controls.cpp): the classes are registered with the window
// system; a control tells its parent through WM_COMMAND.
void RegisterControlClasses();
// At every start of the window system: the classes, an empty clipboard, no
// print jobs.
void StartDialogManager();
void ResetClipboard();
void ResetPrinting();
void ResetHelp();
void NotifyParent(HWND control, WORD code);
// The brush the parent picks with WM_CTLCOLOR (0: the control's own).
HBRUSH ParentBrush(HWND control, HDC hdc, WORD kind);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The scroll-bar calls with SB_CTL on a SCROLLBAR control.
void GetControlBarRange(HWND hwnd, LPINT minPos, LPINT maxPos);
// A list box whose notifications go to a combo box.
void SetListOwner(HWND list, HWND combo);
// What a combo box's list tells it besides the LBN_ codes: the mouse was let
// go (in the list or not), so the list closes.
constexpr WORD kListDone = 0x7F01;

// Mouse coordinates of a message.
inline int MouseX(LPARAM lp) { return static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp))); }
inline int MouseY(LPARAM lp) { return static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lp))); }

// Each control class fills in its part of the read-back.
void ReadButton(HWND hwnd, ControlInfo& out);
void ReadEdit(HWND hwnd, ControlInfo& out);
void ReadListBox(HWND hwnd, ControlInfo& out);
void ReadComboBox(HWND hwnd, ControlInfo& out);
void ReadScrollBar(HWND hwnd, ControlInfo& out);
HWND ComboListOf(HWND combo);
Rect ListItemRectOf(HWND list, int index);  // client coordinates; empty when not shown
bool IsDialogWindow(HWND hwnd);

} // namespace ts::user
