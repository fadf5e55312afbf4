// Session scripts: a plain text file of one action a line, run against the
// session a launcher started, each action taken when every task waits (as a
// person acts on a settled screen).
//
//   # a comment; blank lines are skipped
//   key Alt+F                 a key with modifiers (Shift, Ctrl, Alt or GRPH): Enter, Esc, Tab,
//                             Space, Backspace, Delete, Insert, Home, End, PageUp,
//                             PageDown, Left, Right, Up, Down, F1-F16, a letter or a
//                             digit, or a VK_ name
//   type 日本語 text          the rest of the line (UTF-8), typed as code page 932 characters
//   click X Y [left|right|middle]
//   dblclick X Y [left|right|middle]
//   drag X0 Y0 X1 Y1 [X Y]... [left|right|middle]
//                             pressed at the first point, moved straight
//                             through each further one in turn and let go
//                             at the last (a freehand outline is a path of
//                             several); the button may come with keys held
//                             while it is used: Shift+left, Ctrl+Shift+right
//   drop X Y FILE...          host files (quoted when they hold blanks) dropped at a point
//   answer IDOK               the answer to the next message box (IDOK, IDCANCEL, IDABORT,
//                             IDRETRY, IDIGNORE, IDYES, IDNO)
//   wait                      until every task waits
//   screenshot FILE           the screen as PNG
//
// Coordinates are on the virtual screen; host paths are relative to the
// current directory. The whole file is read and checked before the first
// action runs, so a line that cannot be parsed changes nothing; an action
// that cannot run (a file to drop that is not there) ends the script at its
// line, after the actions before it. Either way the reason comes as
// "FILE:LINE: reason".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/user/system.h"

namespace ts::harness {

struct ScriptAction {
    enum class Kind { Key, Type, Click, DoubleClick, Drag, Drop, Answer, Wait, Screenshot };
    Kind kind = Kind::Wait;
    int line = 0;
    int vk = 0;
    std::vector<int> modifiers;
    std::string text; // Type: code page 932; Screenshot: the host file
    std::vector<std::string> files; // Drop: host paths
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<std::pair<int, int>> then; // Drag: the points after (x1, y1)
    user::Button button = user::Button::Left;
    int answer = 0;
};

class Script {
public:
    // Reads and checks the whole file; false with "FILE:LINE: reason".
    bool Load(const std::string& hostPath, std::string& error);
    // Parses a script held in memory, named `file` in messages.
    bool Parse(const std::string& file, const std::string& text, std::string& error);
    bool Done() const { return next_ >= actions_.size(); }
    // Takes the next action against the running session and lets it settle;
    // false with "FILE:LINE: reason" when it cannot be taken.
    bool RunNext(std::string& error);
    const std::vector<ScriptAction>& Actions() const { return actions_; }

private:
    std::string file_;
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
};

} // namespace ts::harness
