/*
 * Finds the menu a group belongs in, then either writes one command item there or finds or creates
 * a popup and appends the group's items to it. Ids come from FilterCommand with the group number
 * and an item index, and removal walks the same ids, so adding and removing must use the same
 * group number. No list of popups is kept: an existing one is found again by its text in the menu.
 */
#include "editor/app/filter_menu.h"

#include <cstring>

namespace tsedit {

namespace {

std::string ItemText(HMENU menu, int position)
{
    char text[128] = {};
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

HMENU TargetPopup(HMENU bar, const FilterGroup& group)
{
    if (group.level == 0) return bar;
    HMENU target = GetSubMenu(bar, group.level1);
    if (target && group.level == 2) target = GetSubMenu(target, group.level2);
    return target;
}

// With MF_POPUP in flags, id carries the popup's handle instead of a command.
void Place(HMENU target, int pos, UINT flags, UINT id, const std::string& text)
{
    if (pos >= 0)
        InsertMenu(target, UINT(pos), flags | MF_BYPOSITION, id, text.c_str());
    else
        AppendMenu(target, flags, id, text.c_str());
}

} // namespace

bool AddGroupToMenu(HMENU bar, int g, const FilterGroup& group)
{
    HMENU target = TargetPopup(bar, group);
    if (!target) return false;
    if (group.style != 1) {
        const UINT id = UINT(FilterCommand(g, 0));
        // rfind from position 0 is a prefix test, so longer texts that begin with "none" match
        // too; group.pos plays no part then.
        if (GetMenuItemCount(target) == 1 && ItemText(target, 0).rfind("none", 0) == 0)
            ModifyMenu(target, 0, MF_BYPOSITION | MF_STRING, id, group.name.c_str());
        else
            Place(target, group.pos, MF_STRING, id, group.name);
        return true;
    }
    HMENU popup = 0;
    for (int i = 0; i < GetMenuItemCount(target); ++i) {
        if (ItemText(target, i) != group.name) continue;
        popup = GetSubMenu(target, i);
        if (!popup) return false; // an item of that name that is no popup
        break;
    }
    if (!popup) {
        popup = CreatePopupMenu();
        if (!popup) return false;
        Place(target, group.pos, MF_POPUP, UINT(popup), group.name);
    }
    for (std::size_t j = 0; j < group.items.size(); ++j)
        AppendMenu(popup, MF_STRING, UINT(FilterCommand(g, int(j))), group.items[j].c_str());
    return true;
}

void RemoveGroupCommands(HMENU bar, int g)
{
    // Items were numbered from 0 without gaps, so the first id not found ends the group: with
    // three items, the call for j = 3 fails and stops the loop.
    for (int j = 0; j < kMaxGroupItems; ++j)
        if (!DeleteMenu(bar, UINT(FilterCommand(g, j)), MF_BYCOMMAND)) break;
}

} // namespace tsedit
