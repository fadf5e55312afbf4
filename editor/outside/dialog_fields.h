// What the outside libraries' dialogs share: the language of the dialog
// template (resource N in Japanese, N + 1 in English, by the double-byte
// setting) and numeric fields held to their ranges.
#pragma once

#include <algorithm>
#include <string>

#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace ts::outside {

// The template id for the running system's language.
inline int DialogId(int japanese) { return japanese + (GetSystemMetrics(SM_DBCSENABLED) ? 0 : 1); }

// Puts a dialog in the middle of its owner (of the screen without one),
// wholly on the screen.
inline void CentreOver(HWND dialog, HWND owner)
{
    RECT d, o;
    GetWindowRect(dialog, &d);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (owner)
        GetWindowRect(owner, &o);
    else
        o = RECT{0, 0, std::int16_t(sw), std::int16_t(sh)};
    const int w = d.right - d.left, h = d.bottom - d.top;
    const int x = std::clamp((o.left + o.right - w) / 2, 0, std::max(0, sw - w));
    const int y = std::clamp((o.top + o.bottom - h) / 2, 0, std::max(0, sh - h));
    MoveWindow(dialog, x, y, w, h, FALSE);
}

// The number in field `id` held to low..high; false (value untouched) when
// the field holds no number.
inline bool ReadNumber(HWND dialog, int id, int low, int high, int& value)
{
    char text[16] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    long v = 0;
    if (!ts::user::ParseDialogInt(text, true, v)) return false;
    value = int(std::clamp<long>(v, low, high));
    return true;
}

// Refuses the field's text: a beep, and the field selected for typing again.
inline void Refuse(HWND dialog, int id)
{
    MessageBeep(0);
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, -1));
}

} // namespace ts::outside
