/*
 * Wraps the standard controls in objects and moves their state to and from a parent's transfer
 * buffer. Constructors only fill in Attr and the transfer setting; Create later makes the window
 * or, for a control of a template, looks it up in the parent by id. Each Transfer override copies
 * one field in the direction asked and returns that field's size, even when nothing was moved.
 * TComboBox differs in that its field is a pointer to a TComboBoxData, which holds the strings and
 * the selection.
 */
#include "platform/owl/controls.h"

#include <algorithm>
#include <cstring>

// --- TControl ---

TControl::TControl(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, text, module), fromResource(false)
{
    // A starting style for subclasses that set none. The constructors of the classes below assign
    // Style afresh, so WS_GROUP does not carry over to them.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Id = id;
}

TControl::TControl(TWindowsObject* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), fromResource(true)
{
    Attr.Id = resourceId;
    // Base constructors run first, so the last call in the chain decides: TStatic and TButton
    // switch transfer off again, and TEdit and TCheckBox switch it back on.
    EnableTransfer();
}

// A control of a dialog template is found, not made.
BOOL TControl::Create()
{
    // A control that already has its window is left alone, so a repeated call does no harm.
    if (HWindow) return TRUE;
    if (!fromResource) return TWindow::Create();
    // The parent's window must exist first. Without it, or with an id the template lacks, h is 0
    // and Status becomes EM_INVALIDCHILD.
    HWND h = Parent && Parent->HWindow ? GetDlgItem(Parent->HWindow, Attr.Id) : 0;
    if (!h) {
        Status = EM_INVALIDCHILD;
        return FALSE;
    }
    Attach(h);
    return TRUE;
}

// --- TStatic and TEdit ---

TStatic::TStatic(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, WORD textLen,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module), TextLen(textLen)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | SS_LEFT;
}

TStatic::TStatic(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module)
    : TControl(parent, resourceId, module), TextLen(textLen)
{
    DisableTransfer();  // a label keeps its text unless asked
}

// The field must hold TextLen bytes, since reading the control may fill all of them, terminator
// included. A direction that is neither get nor set only reports the size.
WORD TStatic::Transfer(void FAR* data, WORD direction)
{
    auto* text = static_cast<char*>(data);
    if (direction == TF_GETDATA) GetWindowText(HWindow, text, TextLen);
    else if (direction == TF_SETDATA) SetWindowText(HWindow, text);
    return TextLen;
}

TEdit::TEdit(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, WORD textLen, BOOL multiline,
             TModule* module)
    : TStatic(parent, id, text, x, y, w, h, textLen, module)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
    if (multiline) Attr.Style |= ES_MULTILINE;
    EnableTransfer();
}

TEdit::TEdit(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module)
    : TStatic(parent, resourceId, textLen, module)
{
    EnableTransfer();
}

void TEdit::SetupWindow()
{
    TStatic::SetupWindow();
    // TextLen counts the terminating zero, so 20 lets the user type 19 bytes. A TextLen of 0 is
    // left out because 0 - 1 would become a limit of 65535.
    if (TextLen > 0) SendMessage(HWindow, EM_LIMITTEXT, static_cast<WPARAM>(TextLen - 1), 0);
}

// --- buttons ---

TButton::TButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, BOOL isDefault,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

TButton::TButton(TWindowsObject* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module)
{
    DisableTransfer();
}

TCheckBox::TCheckBox(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, TModule* module)
    : TButton(parent, id, text, x, y, w, h, FALSE, module)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    EnableTransfer();
}

TCheckBox::TCheckBox(TWindowsObject* parent, int resourceId, TModule* module) : TButton(parent, resourceId, module)
{
    // Undoes the DisableTransfer of the TButton constructor, as a check box has a state worth
    // keeping.
    EnableTransfer();
}

WORD TCheckBox::Transfer(void FAR* data, WORD direction)
{
    WORD state;
    if (direction == TF_GETDATA) {
        state = GetCheck();
        // The field is copied bytewise because it may start at an odd offset, for example after a
        // char array of odd length.
        std::memcpy(data, &state, sizeof state);
    } else if (direction == TF_SETDATA) {
        std::memcpy(&state, data, sizeof state);
        SetCheck(state);
    }
    return sizeof(WORD);
}

TRadioButton::TRadioButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h,
                           TModule* module)
    : TCheckBox(parent, id, text, x, y, w, h, module)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
}

TRadioButton::TRadioButton(TWindowsObject* parent, int resourceId, TModule* module)
    : TCheckBox(parent, resourceId, module)
{
}

// --- combo boxes ---

void TComboBoxData::AddString(LPCSTR s, BOOL selected)
{
    Strings.emplace_back(s);
    if (selected) SelectString(s);
}

// An unknown string stays in Selection with SelIndex -1, and Transfer then looks for it in the
// control's list. Of equal strings the first wins: with "A", "B", "A", selecting "A" gives index
// 0.
void TComboBoxData::SelectString(LPCSTR s)
{
    Selection = s;
    auto it = std::find(Strings.begin(), Strings.end(), Selection);
    SelIndex = it == Strings.end() ? -1 : static_cast<int>(it - Strings.begin());
}

TComboBox::TComboBox(TWindowsObject* parent, int id, int x, int y, int w, int h, DWORD style, WORD textLen,
                     TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), TextLen(textLen)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | style;
    EnableTransfer();
}

TComboBox::TComboBox(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module)
    : TControl(parent, resourceId, module), TextLen(textLen)
{
}

// The buffer field holds a TComboBoxData pointer.
WORD TComboBox::Transfer(void FAR* data, WORD direction)
{
    TComboBoxData* box = nullptr;
    std::memcpy(&box, data, sizeof box);
    // A null pointer in the field means that there is no data for this box: the control keeps its
    // list, and the pointer still counts as a field.
    if (!box) return sizeof box;
    if (direction == TF_SETDATA) {
        ClearList();
        for (const std::string& s : box->Strings) AddString(s.c_str());
        int index = box->SelIndex;
        // The index takes precedence, and the text is searched for only when there is none. The
        // start value -1 makes the search cover the whole list. If nothing matches, the index
        // stays -1 and the box shows no selection.
        if (index < 0 && !box->Selection.empty())
            index = static_cast<int>(static_cast<std::int16_t>(
                SendMessage(HWindow, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam(box->Selection.c_str()))));
        SetSelIndex(index);
    } else if (direction == TF_GETDATA) {
        box->SelIndex = GetSelIndex();
        box->Selection.clear();
        if (box->SelIndex >= 0) {
            std::vector<char> text(std::max<std::size_t>(TextLen, 1) + 256, 0);
            SendMessage(HWindow, CB_GETLBTEXT, static_cast<WPARAM>(box->SelIndex), PtrToLParam(text.data()));
            // Cuts the text to the declared length: TextLen 20 puts the zero at index 19. A
            // TextLen of 0 is treated as 1 and gives an empty Selection.
            text[std::max<std::size_t>(TextLen, 1) - 1] = 0;
            box->Selection = text.data();
        }
    }
    return sizeof box;
}

// --- scroll bars ---

TScrollBar::TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h, BOOL isHScrollBar,
                       TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isHScrollBar ? SBS_HORZ : SBS_VERT);
    EnableTransfer();
}

TScrollBar::TScrollBar(TWindowsObject* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module)
{
}

WORD TScrollBar::Transfer(void FAR* data, WORD direction)
{
    TScrollBarData d{};
    if (direction == TF_GETDATA) {
        // GetScrollRange writes 16-bit values, while the fields of TScrollBarData are ints, so the
        // limits pass through locals of the right width.
        std::int16_t low = 0, high = 0;
        GetScrollRange(HWindow, SB_CTL, &low, &high);
        d = {low, high, GetPosition()};
        std::memcpy(data, &d, sizeof d);
    } else if (direction == TF_SETDATA) {
        std::memcpy(&d, data, sizeof d);
        // The range comes before the position because a position is held within the range in
        // force. SetRange does not redraw and SetPosition does, so the bar is painted once, with
        // both values in place.
        SetRange(d.LowValue, d.HighValue);
        SetPosition(d.Position);
    }
    return sizeof d;
}
