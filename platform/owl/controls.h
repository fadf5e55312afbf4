// The control classes: objects for the standard controls, either created by
// the object (the constructor with a position) or attached to a control of a
// dialog template (the constructor with the template's id). Transfer moves a
// control's state to and from one field of the parent's transfer buffer:
//   TStatic, TEdit: char[TextLen]; TCheckBox, TRadioButton: WORD (BF_ state);
//   TComboBox: TComboBoxData*; TScrollBar: TScrollBarData.
#pragma once

#include <string>
#include <vector>

#include "platform/owl/window.h"

// These values go unchanged to BM_SETCHECK, come back from BM_GETCHECK and are stored in transfer
// buffers, so they must stay equal to the button control's own numbers.
constexpr WORD BF_UNCHECKED = 0;
constexpr WORD BF_CHECKED = 1;
constexpr WORD BF_GRAYED = 2;

// Base of the control classes. Its two constructors lead to two ways of getting a window, and
// Create picks between them by fromResource.
class TControl : public TWindow {
public:
    TControl(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, TModule* module = nullptr);
    TControl(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
    BOOL Create() override;
    // The standard window classes are already registered by the system, so there is no class to
    // describe and Register has nothing to do but report success.
    void GetWindowClass(WNDCLASS&) override {}
    BOOL Register() { return TRUE; }

protected:
    // Set once by the constructor. TRUE-like cases attach to the template's control and ignore
    // Attr's style and position; the others create a window from them.
    bool fromResource;
};

class TStatic : public TControl {
public:
    TStatic(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, WORD textLen,
            TModule* module = nullptr);
    TStatic(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module = nullptr);
    LPCSTR GetClassName() override { return "STATIC"; }
    WORD Transfer(void FAR* data, WORD direction) override;
    int GetText(LPSTR buffer, int size) { return GetWindowText(HWindow, buffer, size); }
    void SetText(LPCSTR text) { SetWindowText(HWindow, text); }
    // Size of the text in bytes with its terminating zero. It is also the size of the transfer
    // field, so it must equal the length of the char array in the parent's buffer.
    WORD TextLen;
};

// Takes over the Transfer of TStatic, but with transfer enabled from both constructors, and limits
// typing to what the field can hold.
class TEdit : public TStatic {
public:
    TEdit(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, WORD textLen, BOOL multiline,
          TModule* module = nullptr);
    TEdit(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module = nullptr);
    LPCSTR GetClassName() override { return "EDIT"; }
    void SetupWindow() override;
};

// A push button has no state to move, so it has no Transfer of its own, and the template
// constructor disables transfer to keep it from taking a field in the buffer.
class TButton : public TControl {
public:
    TButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, BOOL isDefault,
            TModule* module = nullptr);
    TButton(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
    LPCSTR GetClassName() override { return "BUTTON"; }
};

class TCheckBox : public TButton {
public:
    TCheckBox(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, TModule* module = nullptr);
    TCheckBox(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
    WORD GetCheck() { return static_cast<WORD>(SendMessage(HWindow, BM_GETCHECK, 0, 0)); }
    void SetCheck(WORD state) { SendMessage(HWindow, BM_SETCHECK, state, 0); }
    void Check() { SetCheck(BF_CHECKED); }
    void Uncheck() { SetCheck(BF_UNCHECKED); }
    WORD Transfer(void FAR* data, WORD direction) override;
};

// Shares the check box's Transfer, so each radio button has a WORD of its own: a group of three
// takes three WORDs, with BF_CHECKED in the one selected.
class TRadioButton : public TCheckBox {
public:
    TRadioButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h,
                 TModule* module = nullptr);
    TRadioButton(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
};

// The strings of a combo box and the one selected, for transfer.
class TComboBoxData {
public:
    std::vector<std::string> Strings;
    std::string Selection;
    // Index into Strings, or -1 for none. When filling a control, a value of 0 or more overrides
    // Selection.
    int SelIndex = -1;
    void AddString(LPCSTR s, BOOL selected = FALSE);
    void SelectString(LPCSTR s);
    // Both members must be cleared: with only SelIndex at -1, a leftover Selection would be
    // searched for and selected again.
    void ResetSelections() { Selection.clear(); SelIndex = -1; }
};

class TComboBox : public TControl {
public:
    TComboBox(TWindowsObject* parent, int id, int x, int y, int w, int h, DWORD style, WORD textLen,
              TModule* module = nullptr);
    TComboBox(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module = nullptr);
    LPCSTR GetClassName() override { return "COMBOBOX"; }
    WORD Transfer(void FAR* data, WORD direction) override;
    int AddString(LPCSTR s) { return static_cast<int>(SendMessage(HWindow, CB_ADDSTRING, 0, PtrToLParam(s))); }
    int GetCount() { return static_cast<int>(SendMessage(HWindow, CB_GETCOUNT, 0, 0)); }
    // Narrowing to 16 bits with a sign makes CB_ERR come out as -1, whether the reply arrives as
    // 0xFFFF or as 0xFFFFFFFF.
    int GetSelIndex() { return static_cast<int>(static_cast<std::int16_t>(SendMessage(HWindow, CB_GETCURSEL, 0, 0))); }
    // An index of -1 is sent as 0xFFFF, which clears the selection.
    int SetSelIndex(int i) { return static_cast<int>(SendMessage(HWindow, CB_SETCURSEL, static_cast<WPARAM>(i), 0)); }
    void ClearList() { SendMessage(HWindow, CB_RESETCONTENT, 0, 0); }
    // Limits the text read back into Selection, zero included. It does not size the transfer
    // field, which is a pointer.
    WORD TextLen;
};

// Lies in the transfer buffer by value, so changing its fields moves each field that follows it
// there.
struct TScrollBarData {
    int LowValue;
    int HighValue;
    int Position;
};

class TScrollBar : public TControl {
public:
    TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h, BOOL isHScrollBar,
               TModule* module = nullptr);
    TScrollBar(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
    LPCSTR GetClassName() override { return "SCROLLBAR"; }
    WORD Transfer(void FAR* data, WORD direction) override;
    int GetPosition() { return GetScrollPos(HWindow, SB_CTL); }
    void SetPosition(int pos) { SetScrollPos(HWindow, SB_CTL, pos, TRUE); }
    // Leaves the bar unpainted; a call to SetPosition afterwards shows the new range.
    void SetRange(int low, int high) { SetScrollRange(HWindow, SB_CTL, low, high, FALSE); }
};
