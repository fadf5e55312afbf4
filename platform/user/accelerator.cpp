// Accelerator tables: a key (with exactly the Shift, Ctrl and Alt state of
// the entry) becomes WM_COMMAND with HIWORD(lParam) = 1, unless the command's
// menu item is greyed.
#include "platform/rc/templates.h"
#include "platform/user/window_state.h"

namespace {

// Keeps the loaded accelerator tables under handles and matches key messages against them.
// LoadAccelerators parses a resource into a vector that the handle table then owns;
// TranslateAccelerator walks it in order, and the first matching entry decides. A result of 1
// means the message is used up, even when the command was greyed and nothing was sent.
ts::kernel::HandleTable<std::vector<ts::rc::Accelerator>>& Tables()
{
    static ts::kernel::HandleTable<std::vector<ts::rc::Accelerator>> t{0x0800};
    return t;
}

bool Greyed(HWND hwnd, UINT command)
{
    HMENU menu = GetMenu(hwnd);
    if (!menu) return false;
    // 0xFFFF means the menu has no such item. It has the grey bits set too, so without the first
    // test a command that is absent from the menu would count as greyed.
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != 0xFFFF && (state & (MF_GRAYED | MF_DISABLED));
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE h, LPCSTR name)
{
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(h, name, MAKEINTRESOURCE(RT_ACCELERATOR));
    if (!e) return 0;
    auto table = std::make_unique<std::vector<ts::rc::Accelerator>>();
    std::string error;
    if (!ts::rc::ParseAccelerators(ts::rc::ByteSpan(e->data, e->size), *table, error)) return 0;
    return Tables().add(std::move(table));
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg)
{
    auto* table = Tables().get(accel);
    if (!table || !msg || !hwnd) return 0;
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!key && !chr) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    for (const ts::rc::Accelerator& a : *table) {
        bool virt = (a.flags & FVIRTKEY) != 0;
        if (virt != key || a.key != msg->wParam) continue;
        if (virt && (((a.flags & FSHIFT) != 0) != shift || ((a.flags & FCONTROL) != 0) != ctrl ||
                     ((a.flags & FALT) != 0) != alt))
            continue;
        if (!virt && ((a.flags & FALT) != 0) != (msg->message == WM_SYSCHAR)) continue;
        // The menu is brought up to date first, so the item's state is the
        // one the program gives it now.
        if (HMENU menu = GetMenu(hwnd)) SendMessage(hwnd, WM_INITMENU, menu, 0);
        if (Greyed(hwnd, a.command)) return 1;
        SendMessage(hwnd, WM_COMMAND, a.command, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}
