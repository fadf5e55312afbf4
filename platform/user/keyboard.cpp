// TranslateMessage: characters from key presses (a US-style layout for the
// keys the programs type; text typed through an input method arrives as
// WM_CHAR already, double-byte characters as two WM_CHAR, lead byte first).
#include "platform/user/system.h"
#include "platform/user/window_state.h"

using namespace ts::user;

namespace {

// Gives the character for a virtual key, or 0 when the key has none, which makes TranslateMessage
// return FALSE.
int CharOfKey(int vk, bool shift, bool caps, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives the control codes 1 to 26, so Ctrl+C is 3.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other: with both on, 'A' comes out as 'a'.
        bool upper = shift != caps;
        return upper ? vk : vk + 32;
    }
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        // The digit is the index, so the string starts with the character for 0; Shift+2 gives
        // '@'.
        return shift ? shifted[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    default: return 0;
    }
}

} // namespace

BOOL TranslateMessage(const MSG FAR* msg)
{
    if (!msg) return FALSE;
    bool sys = msg->message == WM_SYSKEYDOWN;
    if (msg->message != WM_KEYDOWN && !sys) return FALSE;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // The low bit is the toggle state; the sign bit tested above means the key is down.
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    // Ctrl is ignored for system keys, so they keep the plain letter.
    int ch = CharOfKey(msg->wParam, shift, caps, ctrl && !sys);
    if (!ch) return FALSE;
    // With host text input on, printable characters already arrive as WM_CHAR and would be doubled
    // here. Enter, Tab, Backspace and Ctrl codes are still made from the key.
    if (ts::user::HostTextInput() && !sys && !ctrl && ch >= 0x20) return FALSE;
    MSG c = *msg;
    c.message = sys ? WM_SYSCHAR : WM_CHAR;
    c.wParam = static_cast<WPARAM>(ch);
    // The copy keeps the window and lParam of the key press.
    CurrentQueue().translated.push_back(c);
    return TRUE;
}
