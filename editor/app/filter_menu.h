// Filter groups in the menu bar: each registered group's item (style 0) or
// popup of items (style 1), placed in the popup its level names, at its
// position or at the end; a popup that holds only a "none" item gives its
// place to a single item.
#pragma once

#include "editor/app/plugin_registry.h"
#include "platform/user/user.h"

namespace tsedit {

// Adds group g's items to the bar; false when its target popup is missing
// (the group is skipped).
bool AddGroupToMenu(HMENU bar, int g, const FilterGroup& group);
// Removes group g's commands (after a re-registration replaced it).
void RemoveGroupCommands(HMENU bar, int g);

} // namespace tsedit
