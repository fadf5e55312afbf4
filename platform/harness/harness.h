// The test harness: one session with the headless screen and the window
// system, programs started by command line over a sandbox drive map, input
// injected as a user would give it, the virtual clock advanced by the test,
// message boxes answered by script, and everything read back: pixels, the
// window tree, menus, the cursor, the caret, and the logs of message boxes
// and program starts.
//
// Every input call runs the session until every task waits again, so a
// test reads back a settled screen after each step.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/system.h"

namespace ts::harness {

struct Options {
    std::string programDir;  // where the modules are ("" = the build's program directory)
    std::string userRoot;    // behind C: ("" = a fresh temporary directory, removed at the end)
    int width = 1024;
    int height = 768;
    int depth = 24;
    int dbcs = 1;            // double-byte characters on, as on a Japanese system
};

using user::Button;

class Session {
public:
    explicit Session(const Options& options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return ok_; }
    const std::string& userRoot() const { return userRoot_; }

    // Starts a program as WinExec would and runs until every task waits.
    // Returns the instance (32 or above) or the error.
    UINT Start(const std::string& cmdLine, int cmdShow = SW_SHOWNORMAL);
    // Runs until every task waits; false when it did not settle.
    bool Run();
    // Moves the virtual clock on, running due timers as their time comes.
    void Advance(DWORD ms);
    int LiveTasks() const;

    // --- input, in screen coordinates ---
    void MoveMouse(int x, int y);
    void MouseDown(Button b = Button::Left);
    void MouseUp(Button b = Button::Left);
    void Click(int x, int y, Button b = Button::Left);
    // A point of a window's client area on the screen, and a click there.
    static POINT ToScreen(HWND hwnd, int x, int y);
    void ClickClient(HWND hwnd, int x, int y, Button b = Button::Left);
    void DoubleClick(int x, int y);
    // Press at the start, move in `steps` steps, release at the end.
    void Drag(int x0, int y0, int x1, int y1, int steps = 4);
    // `scan` is the keyboard's scan code, in bits 16-23 of lParam.
    void KeyDown(int vk, int scan = 0);
    void KeyUp(int vk, int scan = 0);
    // A key pressed and let go, with modifiers held around it (VK_SHIFT,
    // VK_CONTROL, VK_MENU).
    void Key(int vk, std::vector<int> modifiers = {});
    // Characters as WM_CHAR (code page 932 bytes; a double-byte character
    // arrives as its two bytes).
    void TypeText(const std::string& sjis);
    bool DropFiles(const std::vector<std::string>& dosNames, int x, int y);

    // --- message boxes ---
    void AnswerMessageBox(int answer);
    const std::vector<user::MessageBoxRecord>& MessageBoxes() const;

    // --- read-back ---
    COLORREF Pixel(int x, int y) const;
    bool Screenshot(const std::string& hostPath) const;
    std::vector<user::WindowInfo> Windows() const;
    // The first window of that class (without regard to case) and, when
    // given, that caption; null when there is none.
    bool FindWindow(const std::string& className, user::WindowInfo& out, const char* caption = nullptr) const;
    std::vector<user::MenuItemInfo> Menu(HMENU menu) const;
    RECT MenuBarItem(HWND hwnd, int index) const;
    std::vector<user::OpenMenuInfo> OpenMenus() const;
    // The centre of a rectangle, for clicks.
    static POINT Centre(const RECT& r);
    user::CursorInfo Cursor() const;
    user::CaretInfo Caret() const;
    const std::vector<kernel::ProgramStart>& ProgramStarts() const;

private:
    bool ok_ = false;
    bool ownRoot_ = false;
    std::string userRoot_;
};

} // namespace ts::harness
