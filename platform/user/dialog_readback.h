// What the harness reads of dialogs and their controls, on the system thread
// between runs of the tasks: the states are read from the controls' own
// records, no message is sent.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace ts::user {

struct ControlInfo {
    HWND hwnd = 0;
    WORD id = 0;
    std::string className;
    std::string text;   // the window text (an edit's contents; a drop-down list's chosen item)
    DWORD style = 0;
    bool visible = false;
    bool enabled = false;
    bool focused = false;
    RECT rect{};        // screen coordinates
    int check = 0;      // buttons: 0, 1 or 2
    std::size_t selStart = 0, selEnd = 0;  // edits: the selection in bytes
    std::size_t limit = 0;                 // edits: the text limit in bytes
    int selection = -1;                    // list and combo boxes: the selected item
    std::vector<std::string> items;
    std::vector<DWORD> itemData;
    std::vector<bool> selected;            // multiple-selection lists
    int topIndex = 0;
    int itemHeight = 0;
    bool dropped = false;                  // combo boxes
    int scrollMin = 0, scrollMax = 0, scrollPos = 0;  // scroll bar controls
};

// Dialogs on the screen, the front one first.
std::vector<HWND> OpenDialogs();
// The controls of a dialog in their order (the Tab order).
std::vector<ControlInfo> DialogControls(HWND dialog);
bool ReadControl(HWND control, ControlInfo& out);
// The screen rectangle of item `index` of a list box, or of the dropped list
// of a combo box; empty when the item is not shown.
RECT ListItemScreenRect(HWND control, int index);

} // namespace ts::user
