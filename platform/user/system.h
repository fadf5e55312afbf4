// What the backends and the harness see of the window system: start and
// stop, input from the host (or a test), the scripted message boxes and the
// read-back of windows, cursor and caret. Everything here runs on the
// system thread, between runs of the tasks.
#pragma once

#include <string>
#include <vector>

#include "platform/user/caret.h"
#include "platform/user/user.h"

namespace ts::user {

// After the session and the screen are up: installs the kernel hooks and
// makes the desktop. The screen size comes from the graphics engine.
bool StartWindowSystem();
// Asks the programs still running to quit (WM_QUIT to every task, with
// menus, tracking and scripted answers cancelled) and runs them until they
// have ended, a few rounds at most. Call it before StopWindowSystem: a task
// left blocked would outlive its modules' thread-local data.
void EndRemainingTasks();
// Forgets every window, class, menu, timer and queue (before EndSession).
void StopWindowSystem();
bool WindowSystemRunning();

// With the virtual clock: when every task waits and a timer is pending, the
// clock jumps to the next due timer (off by default: tests move time).
void SetAutoAdvanceClock(bool on);
// Nothing to paint and no timer due: the screen shows a settled state.
bool NothingPending();
// Milliseconds until the next timer is due; false when there is none.
bool NextTimer(DWORD& inMs);

// Ends menu mode, tracking and the capture (a session that closes).
void CancelModes();

// --- input (screen coordinates) ---
enum class Button { Left, Right, Middle };
void InjectMouseMove(int x, int y);
void InjectMouseButton(Button button, bool down);
// A key by virtual key code; `scan` goes to bits 16-23 of lParam.
void InjectKey(int vk, bool down, int scan = 0);
// The host delivers printable characters itself (as InjectChar), so
// TranslateMessage makes characters only for control keys, Ctrl and Alt.
// The host window took or lost the keyboard focus (the user went to
// another host program and came back): the active program is told by a
// posted WM_ACTIVATEAPP, as when another program of the session was chosen.
void HostActivation(bool active);
void SetHostTextInput(bool on);
bool HostTextInput();
// One WM_CHAR byte to the focus window (a double-byte character is two).
void InjectChar(BYTE ch);
// Files dropped at a screen point, as DOS names.
bool InjectDrop(const std::vector<std::string>& dosNames, int x, int y);

// --- message boxes ---
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT style = 0;
    HWND owner = 0;
    int answer = 0;
    bool scripted = false;
    std::vector<std::string> buttons;  // their texts, left to right, as shown
};
const std::vector<MessageBoxRecord>& MessageBoxLog();
void ClearMessageBoxLog();
// The next message boxes return these answers without waiting for input.
void ScriptMessageBoxAnswer(int answer);
void ClearMessageBoxScript();
// The message box on the screen now, or 0.
HWND OpenMessageBox();

// --- read-back ---
struct WindowInfo {
    HWND hwnd = 0;
    HWND parent = 0;  // 0 for top-level windows
    HWND owner = 0;
    int depth = 0;    // 0 for top-level windows
    std::string className;
    std::string text;
    RECT rect{};      // screen coordinates
    RECT client{};    // screen coordinates
    DWORD style = 0;
    bool visible = false;
    bool enabled = false;
    HTASK task = 0;
    HMENU menu = 0;
    WORD id = 0;
};
// Every window, top-level ones in z-order (front first), each followed by
// its children.
std::vector<WindowInfo> WindowTree();

// Menus: the items of a menu, the menu bar's items on the screen, and the
// popups open now (outermost first).
struct MenuItemInfo {
    std::string text;
    UINT id = 0;
    HMENU popup = 0;
    bool grey = false;
    bool checked = false;
    bool separator = false;
};
std::vector<MenuItemInfo> MenuItems(HMENU menu);
bool MenuBarItemRect(HWND hwnd, int index, RECT& screen);
struct OpenMenuInfo {
    HMENU menu = 0;
    RECT box{};
    std::vector<RECT> items;  // screen coordinates
    int selected = -1;
};
std::vector<OpenMenuInfo> OpenMenus();

struct CursorInfo {
    HCURSOR handle = 0;
    WORD id = 0;          // system cursors: 32512 (arrow) ...; program cursors: their resource id
    std::string name;     // program cursors named by string
    HINSTANCE module = 0; // 0 for the system's
};
CursorInfo CurrentCursorInfo();

// The cursor picture for a backend that draws it (null when none).
struct CursorPicture {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    const std::uint8_t* andMask = nullptr;
    const std::uint32_t* xorColor = nullptr;
};
bool CurrentCursorPicture(CursorPicture& out);

} // namespace ts::user
