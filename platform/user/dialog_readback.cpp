// The harness's read-back of dialogs and controls.
#include <strings.h>

#include "platform/user/dialog_state.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

// The comparison ignores case, and a window without a class matches no name.
bool ClassIs(const Window& w, const char* name) { return w.cls && strcasecmp(w.cls->name.c_str(), name) == 0; }

} // namespace

// Looks only at the desktop's direct children, so the result keeps their order; hidden dialogs are
// left out.
std::vector<HWND> OpenDialogs()
{
    std::vector<HWND> out;
    Window* d = W(S().desktop);
    if (!d) return out;
    for (HWND h : d->children) {
        Window* w = W(h);
        if (w && (w->style & WS_VISIBLE) && IsDialogWindow(h)) out.push_back(h);
    }
    return out;
}

bool ReadControl(HWND control, ControlInfo& out)
{
    Window* w = W(control);
    if (!w) return false;
    // Resetting first keeps values of an earlier control out of a reused struct. When the handle
    // is unknown, the function has already returned and `out` is untouched.
    out = ControlInfo{};
    out.hwnd = control;
    out.id = w->id;
    out.className = w->cls ? w->cls->name : "";
    out.text = w->text;
    out.style = w->style;
    out.visible = IsVisibleChain(*w);
    // Only the control's own style bit counts, so a control in a disabled dialog still reads as
    // enabled.
    out.enabled = !(w->style & WS_DISABLED);
    out.focused = S().focus == control;
    out.rect = ToRECT(WindowRectScreen(*w));
    // At most one reader runs; a control of another class keeps the defaults, such as selection
    // -1.
    if (ClassIs(*w, "BUTTON")) ReadButton(control, out);
    else if (ClassIs(*w, "EDIT")) ReadEdit(control, out);
    else if (ClassIs(*w, "LISTBOX")) ReadListBox(control, out);
    else if (ClassIs(*w, "COMBOBOX")) ReadComboBox(control, out);
    else if (ClassIs(*w, "SCROLLBAR")) ReadScrollBar(control, out);
    return true;
}

std::vector<ControlInfo> DialogControls(HWND dialog)
{
    std::vector<ControlInfo> out;
    Window* d = W(dialog);
    if (!d) return out;
    for (HWND c : d->children) {
        ControlInfo info;
        if (ReadControl(c, info)) out.push_back(std::move(info));
    }
    return out;
}

RECT ListItemScreenRect(HWND control, int index)
{
    Window* w = W(control);
    if (!w) return {};
    // A combo box's items belong to a separate list window, so both the item rectangle and the
    // client origin below must come from that window.
    HWND list = ClassIs(*w, "COMBOBOX") ? ComboListOf(control) : control;
    Window* l = W(list);
    if (!l) return {};
    Rect r = ListItemRectOf(list, index);
    if (r.empty()) return {};
    Rect c = ClientRectScreen(*l);
    // An item at client (0, 16) in a list whose client area starts at (100, 50) lands at (100,
    // 66).
    return ToRECT(r.offset(c.left, c.top));
}

} // namespace ts::user
