// The session, its tasks and the scheduler.
//
// One session process runs every program as a task: an OS thread that holds a
// single baton, so exactly one task runs at a time. A task gives the baton up
// only at the classic yield points: Yield, waiting for input (GetMessage,
// PeekMessage, WaitMessage and the modal loops build on WaitUntil), and while
// a cross-task send waits for its reply (it still serves the messages sent to
// it meanwhile). The system thread (the launcher's main thread, or a test's)
// owns the backend and decides who runs next; it never runs program code.
//
// Hand-offs are direct where the old system switched directly: WinExec runs
// the new task until its first yield, then returns; a cross-task send runs the
// receiver at once and comes back with the reply. Everything else goes
// through the system thread, in task order, so headless runs repeat.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

void Yield();
// Starts the program named first on the command line as a new task and
// returns when it first yields (or ends). Returns its instance (32 or above)
// or an error below 32 (2: no such program). A program that is not a module
// of the suite may stand for a host program (host_program.h).
UINT WinExec(LPCSTR cmdLine, UINT cmdShow);
HTASK GetCurrentTask();
BOOL IsTask(HTASK task);
DWORD GetTickCount();
DWORD GetCurrentTime();
// Posts a message with no window to a task's queue.
BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);

namespace ts::kernel {

struct SessionOptions {
    std::string programDir;  // host directory of the modules ("" = the launcher's)
    std::vector<std::string> moduleDirs; // searched after programDir (tests' own modules)
    std::string userRoot;    // host directory behind C: (holds WINDOWS\WIN.INI)
    bool virtualClock = true;
    bool hostPrograms = false;  // start the host programs that stand for outside ones
    int dbcs = -1;  // 1 on, 0 off, -1 from the locale
};

// Boots the session on the calling thread, which becomes the system thread.
// Maps the drives (C: the user root, P: the program directory, Z: the host
// root) unless already mapped.
bool StartSession(const SessionOptions& options);
// Ends every task still alive (they are abandoned at their yield point and
// their threads joined) and resets the session.
void EndSession();
bool SessionRunning();
// LC_ALL, LC_MESSAGES or LANG (the first one set) names a Japanese locale.
bool LocaleIsJapanese();
bool OnSystemThread();

// System thread: starts a program like WinExec, from outside any task.
UINT StartProgram(const std::string& cmdLine, int cmdShow);
// System thread: runs ready tasks until every task waits or ended, or the
// number of hand-offs reaches `limit`. Returns true when settled.
bool RunUntilIdle(int limit = 1000000);
int LiveTaskCount();

// The clock. Virtual: moves only when advanced (by the harness, or by the
// window system's quantum at empty polls). Real: milliseconds since boot.
bool ClockIsVirtual();
void AdvanceClock(DWORD ms);

// --- task-level messages (the window system builds its queues on these) ---

// Appends to the task's posted queue; false when the task is gone.
bool PostTaskMessage(HTASK task, const MSG& msg);
// Takes (or copies) the first posted message accepted by `accept`.
bool PeekTaskMessage(MSG& out, const std::function<bool(const MSG&)>& accept, bool remove);
bool TaskHasPostedMessages(HTASK task);

// Delivers a sent message on the receiver's thread. The window system
// installs it (it looks the window procedure up); tests may too.
using SentMessageHandler = LRESULT (*)(const MSG& msg);
void SetSentMessageHandler(SentMessageHandler handler);
// Sends to another task and waits for the reply, serving sends that reach
// the caller meanwhile. To the calling task itself it calls the handler.
// Returns 0 when the receiver ends first.
LRESULT SendTaskMessage(HTASK receiver, const MSG& msg);
// True while the running task is serving a message sent by another task.
bool InSendMessage();

// Gives up the baton until `ready` holds (evaluated by the system thread
// with the baton held) or a message is sent to the task; serves sent
// messages meanwhile. Returns at once when `ready` already holds. `ready`
// may run on the system thread (as if it were the task): it must not change
// anything.
void WaitUntil(const std::function<bool()>& ready);

// Called on the system thread when no task is ready; returns true when it
// made some task ready (due timers, pending paints).
using IdleHook = bool (*)();
void SetIdleHook(IdleHook hook);
// Called on a task's own thread just before it ends (destroy its windows).
using TaskExitHook = void (*)(HTASK task);
void SetTaskExitHook(TaskExitHook hook);

// One pointer of the layers above per task (the window system's queue state).
void* TaskUserData(HTASK task);
void SetTaskUserData(HTASK task, void* data);
HINSTANCE TaskInstance(HTASK task);
// Tasks alive, in creation order.
std::vector<HTASK> Tasks();

// Log of program starts (WinExec and StartProgram), for the harness.
struct ProgramStart {
    std::string cmdLine;
    int cmdShow;
    UINT result;
};
const std::vector<ProgramStart>& ProgramStartLog();

} // namespace ts::kernel
