/*
 * Brings up a kernel session, a headless screen and the window system in that order, and takes
 * them down in reverse. Input calls go through the functions of input.h, which settle the session
 * after each event, while read-back calls ask the platform directly and run nothing. `ok_` is set
 * only when all the parts have started; `ownRoot_` is kept apart from it, so that a temporary
 * directory is removed even after a failed start.
 */
#include "platform/harness/harness.h"
#include "platform/harness/input.h"

#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "platform/gdi/surface_dc.h"

namespace ts::harness {

namespace {

// mkdtemp writes the chosen name over the X's, so it needs a writable, NUL-terminated copy of the
// pattern. An empty result means that no directory was made.
std::string MakeTempRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tsharness-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

} // namespace

Session::Session(const Options& options)
{
    // Only one kernel session can run at a time. A second Session leaves the running one alone,
    // stays not ok and has nothing to undo in its destructor.
    if (kernel::SessionRunning()) return;
    userRoot_ = options.userRoot;
    if (userRoot_.empty()) {
        userRoot_ = MakeTempRoot();
        ownRoot_ = !userRoot_.empty();
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(userRoot_) / "WINDOWS", ec);
    kernel::SessionOptions s;
    s.programDir = options.programDir;
#ifdef TS_PROGRAM_DIR
    // The path built in is only a default; a directory given in the options wins.
    if (s.programDir.empty()) s.programDir = TS_PROGRAM_DIR;
#endif
#ifdef TS_TEST_PROGRAM_DIR
    s.moduleDirs = {TS_TEST_PROGRAM_DIR};
#endif
    s.userRoot = userRoot_;
    // Time moves only when the clock is advanced, so timers do not depend on how fast the host
    // runs.
    s.virtualClock = true;
    s.dbcs = options.dbcs;
    if (!kernel::StartSession(s)) return;
    if (!gdi::InitScreen(options.width, options.height, options.depth)) {
        // The kernel is already up here and the destructor skips it while `ok_` is false, so it
        // has to be ended at once.
        kernel::EndSession();
        return;
    }
    user::StartWindowSystem();
    ok_ = true;
}

Session::~Session()
{
    if (ok_) {
        // Tasks are ended while the window system and the kernel they use are still there.
        user::EndRemainingTasks();
        user::StopWindowSystem();
        kernel::EndSession();
    }
    // Only a directory made by this session is deleted; a root given by the caller stays.
    if (ownRoot_) {
        std::error_code ec;
        std::filesystem::remove_all(userRoot_, ec);
    }
}

UINT Session::Start(const std::string& cmdLine, int cmdShow)
{
    if (!ok_) return 0;
    UINT r = kernel::StartProgram(cmdLine, cmdShow);
    Run();
    return r;
}

bool Session::Run() { return ok_ && Settle(); }

// Stops at each timer on the way, so that its task runs at the due time instead of after the whole
// jump. With 100 ms to go and the next timer in 30, the clock moves 30, the session runs, and 70
// are left.
void Session::Advance(DWORD ms)
{
    Run();
    while (ms > 0) {
        DWORD next = 0;
        DWORD step = ms;
        if (user::NextTimer(next) && next > 0 && next < ms) step = next;
        if (step == 0) step = 1;
        kernel::AdvanceClock(step);
        ms -= step;
        Run();
    }
}

int Session::LiveTasks() const { return kernel::LiveTaskCount(); }

void Session::MoveMouse(int x, int y) { MoveMouseTo(x, y); }
void Session::MouseDown(Button b) { PressButton(b, true); }
void Session::MouseUp(Button b) { PressButton(b, false); }
void Session::Click(int x, int y, Button b) { ClickAt(x, y, b); }

POINT Session::ToScreen(HWND hwnd, int x, int y)
{
    POINT p{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    ClientToScreen(hwnd, &p);
    return p;
}

void Session::ClickClient(HWND hwnd, int x, int y, Button b)
{
    POINT p = ToScreen(hwnd, x, y);
    Click(p.x, p.y, b);
}

void Session::DoubleClick(int x, int y) { DoubleClickAt(x, y); }
void Session::Drag(int x0, int y0, int x1, int y1, int steps) { DragFromTo(x0, y0, x1, y1, Button::Left, steps); }
void Session::KeyDown(int vk, int scan) { PressKeyDown(vk, scan); }
void Session::KeyUp(int vk, int scan) { PressKeyUp(vk, scan); }
void Session::Key(int vk, std::vector<int> modifiers) { PressKey(vk, modifiers); }
void Session::TypeText(const std::string& sjis) { TypeSjis(sjis); }
bool Session::DropFiles(const std::vector<std::string>& dosNames, int x, int y) { return DropAt(dosNames, x, y); }

void Session::AnswerMessageBox(int answer) { user::ScriptMessageBoxAnswer(answer); }

const std::vector<user::MessageBoxRecord>& Session::MessageBoxes() const { return user::MessageBoxLog(); }

COLORREF Session::Pixel(int x, int y) const { return gdi::ReadPixel(gdi::Screen(), x, y); }

bool Session::Screenshot(const std::string& hostPath) const { return gdi::WritePng(gdi::Screen(), hostPath); }

std::vector<user::WindowInfo> Session::Windows() const { return user::WindowTree(); }

// The class is compared without case but the caption must match exactly. `out` is written only
// when a window is found.
bool Session::FindWindow(const std::string& className, user::WindowInfo& out, const char* caption) const
{
    for (const user::WindowInfo& w : user::WindowTree())
        if (strcasecmp(w.className.c_str(), className.c_str()) == 0 && (!caption || w.text == caption)) {
            out = w;
            return true;
        }
    return false;
}

std::vector<user::MenuItemInfo> Session::Menu(HMENU menu) const { return user::MenuItems(menu); }

RECT Session::MenuBarItem(HWND hwnd, int index) const
{
    RECT r{};
    user::MenuBarItemRect(hwnd, index, r);
    return r;
}

std::vector<user::OpenMenuInfo> Session::OpenMenus() const { return user::OpenMenus(); }

// Halves are cut off: edges 10 and 21 give 15.
POINT Session::Centre(const RECT& r)
{
    return POINT{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
}

user::CursorInfo Session::Cursor() const { return user::CurrentCursorInfo(); }
user::CaretInfo Session::Caret() const { return user::CurrentCaret(); }
const std::vector<kernel::ProgramStart>& Session::ProgramStarts() const { return kernel::ProgramStartLog(); }

} // namespace ts::harness
