// The session and its scheduler: tasks are threads, one baton decides which
// one runs. Every hand-off goes through switchTo(); a thread blocked there is
// at one of the classic yield points.
#include "platform/kernel/task.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/kernel/file.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/host_program.h"
#include "platform/kernel/module_internal.h"
#include "platform/kernel/system.h"
#include "platform/kernel/task_state.h"
#include "platform/kernel/text.h"

namespace ts::kernel {
namespace {

enum class State { Starting, Running, Ready, Waiting, SendWait, Blocked, Ended };

struct Task;

struct SentItem {
    MSG msg{};
    Task* from = nullptr;
    LRESULT result = 0;
    bool done = false;
};

struct Task {
    HTASK handle = 0;
    HINSTANCE instance = 0;
    HMODULE module = 0;
    std::thread thread;
    std::condition_variable cv;
    State state = State::Starting;
    std::function<bool()> ready;    // while Waiting
    SentItem* awaiting = nullptr;   // while SendWait
    std::deque<MSG> posted;
    std::deque<SentItem*> inbox;
    DosCwd cwd;
    void* userData = nullptr;
    Task* returnTo = nullptr;       // WinExec's caller, until the first yield
    bool yielded = false;
    int serving = 0;
    std::string args;
    int cmdShow = SW_SHOWNORMAL;
    WinMainProc winMain = nullptr;
};

struct Session {
    std::mutex m;  // guards the baton hand-off only; the baton guards the rest
    Task* holder = nullptr;
    Task system;
    bool running = false;
    HandleTable<Task> tasks{0x0100, 8};
    std::vector<Task*> order;  // live tasks in creation order
    std::vector<std::unique_ptr<Task>> ended;  // to join and free
    std::vector<std::unique_ptr<Task>> abandoned;  // blocked forever at session end
    std::size_t nextPick = 0;
    SentMessageHandler sentHandler = nullptr;
    IdleHook idleHook = nullptr;
    TaskExitHook exitHook = nullptr;
    bool virtualClock = true;
    bool hostPrograms = false;
    DWORD virtualNow = 0;
    std::chrono::steady_clock::time_point bootTime = std::chrono::steady_clock::now();
    std::vector<ProgramStart> starts;
};

// Never destroyed: tasks abandoned at session end stay blocked on its
// condition variables until the process exits.
Session& session()
{
    static Session* s = new Session;
    return *s;
}

thread_local Task* tlsTask = nullptr;

Task* current() { return tlsTask ? tlsTask : &session().system; }

// Hands the baton to `to` and waits until it comes back to the caller.
void switchTo(Task* to)
{
    Session& s = session();
    Task* self = current();
    if (to == self) return;
    std::unique_lock<std::mutex> lock(s.m);
    s.holder = to;
    to->cv.notify_one();
    self->cv.wait(lock, [&] { return s.holder == self; });
}

bool isLive(Task* t) { return t && t->state != State::Ended; }

// Where a task's yield sends the baton: back to WinExec's caller at the
// first yield, else to the system thread.
Task* yieldTarget(Task* t)
{
    t->yielded = true;
    Task* back = t->returnTo;
    t->returnTo = nullptr;
    return isLive(back) ? back : &session().system;
}

void reply(SentItem* item, LRESULT result)
{
    item->result = result;
    item->done = true;
}

LRESULT deliver(const MSG& msg)
{
    SentMessageHandler h = session().sentHandler;
    return h ? h(msg) : 0;
}

// Serves the messages other tasks sent to `t`, handing the baton back to
// each sender with its reply.
void serveInbox(Task* t)
{
    while (!t->inbox.empty()) {
        SentItem* item = t->inbox.front();
        t->inbox.pop_front();
        t->state = State::Running;
        ++t->serving;
        LRESULT r = deliver(item->msg);
        --t->serving;
        reply(item, r);
        // Back to the sender; this task goes on with its own wait when the
        // scheduler comes back to it.
        t->state = State::Ready;
        if (isLive(item->from) || item->from == &session().system) switchTo(item->from);
        t->state = State::Running;
    }
}

// A task's wait condition is evaluated on the system thread as if the task
// ran: "my queue" means the task's queue.
bool readyAsTask(Task* t)
{
    Task* saved = tlsTask;
    tlsTask = t;
    bool r = t->ready && t->ready();
    tlsTask = saved;
    return r;
}

bool wantsToRun(Task* t)
{
    switch (t->state) {
    case State::Ready: return true;
    case State::Waiting: return !t->inbox.empty() || readyAsTask(t);
    case State::SendWait: return !t->inbox.empty() || (t->awaiting && t->awaiting->done);
    default: return false;
    }
}

Task* pickReady()
{
    Session& s = session();
    std::size_t n = s.order.size();
    for (std::size_t i = 0; i < n; ++i) {
        Task* t = s.order[(s.nextPick + i) % n];
        if (wantsToRun(t)) {
            s.nextPick = (s.nextPick + i + 1) % n;
            return t;
        }
    }
    return nullptr;
}

void unlinkTask(Task* t)
{
    Session& s = session();
    std::erase(s.order, t);
    if (s.nextPick >= s.order.size()) s.nextPick = 0;
    for (SentItem* item : t->inbox) reply(item, 0);
    t->inbox.clear();
}

// System thread: joins the threads of ended tasks and frees their modules.
void reapEnded()
{
    Session& s = session();
    for (auto& t : s.ended) {
        if (t->thread.joinable()) t->thread.join();
        modules::DestroyInstance(t->instance);
        modules::Release(t->module);
    }
    s.ended.clear();
}

void taskMain(Task* t)
{
    Session& s = session();
    tlsTask = t;
    {
        std::unique_lock<std::mutex> lock(s.m);
        t->cv.wait(lock, [&] { return s.holder == t; });
    }
    t->state = State::Running;
    HINSTANCE prev = modules::PreviousInstance(t->instance);
    int code = t->winMain(t->instance, prev, t->args.data(), t->cmdShow);
    (void)code;
    if (s.exitHook) s.exitHook(t->handle);
    serveInbox(t);
    t->state = State::Ended;
    unlinkTask(t);
    Task* next = yieldTarget(t);
    // Senders still waiting on this task were answered with 0 above.
    std::unique_ptr<Task> owned = s.tasks.remove(t->handle);
    s.ended.push_back(std::move(owned));
    std::unique_lock<std::mutex> lock(s.m);
    s.holder = next;
    next->cv.notify_one();
}

// Splits "NAME args" (NAME may be quoted) into the program and its arguments.
void splitCommandLine(const std::string& cmd, std::string& program, std::string& args)
{
    std::size_t i = cmd.find_first_not_of(' ');
    if (i == std::string::npos) {
        program.clear();
        args.clear();
        return;
    }
    std::size_t end;
    if (cmd[i] == '"') {
        end = cmd.find('"', i + 1);
        program = cmd.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        end = end == std::string::npos ? cmd.size() : end + 1;
    } else {
        end = cmd.find(' ', i);
        if (end == std::string::npos) end = cmd.size();
        program = cmd.substr(i, end - i);
    }
    std::size_t a = cmd.find_first_not_of(' ', end);
    args = a == std::string::npos ? "" : cmd.substr(a);
}

// Creates the task and runs it until its first yield. Returns the instance
// or an error below 32.
UINT startTask(const std::string& cmdLine, int cmdShow)
{
    Session& s = session();
    std::string program, args;
    splitCommandLine(cmdLine, program, args);
    UINT error = 2;
    HMODULE module = program.empty() ? 0 : modules::Load(program, error);
    if (!module && error == 2 && !program.empty()) return StartHostProgram(program, args, s.hostPrograms);
    if (!module) return error;
    const ModuleDescriptor* d = ModuleOf(module);
    if (!d || d->kind != ModuleKind::Program || !d->winMain) {
        modules::Release(module);
        return 11;
    }
    auto owned = std::make_unique<Task>();
    Task* t = owned.get();
    HTASK handle = s.tasks.add(std::move(owned));
    if (!handle) {  // the table dropped the task
        modules::Release(module);
        return 8;
    }
    t->handle = handle;
    t->module = module;
    t->instance = modules::CreateInstance(module, t->handle);
    t->winMain = d->winMain;
    t->args = args;
    t->cmdShow = cmdShow;
    t->cwd = current()->cwd;
    Task* caller = current();
    t->returnTo = caller;
    s.order.push_back(t);
    t->thread = std::thread(taskMain, t);
    HINSTANCE instance = t->instance;
    caller->state = State::Blocked;
    switchTo(t);
    // The child has yielded (or ended); a send from it may have been served
    // on the way. The caller runs again.
    caller->state = State::Running;
    return instance;
}

} // namespace

// --- per-task state for the file layer ---

DosCwd& CurrentDosCwd() { return current()->cwd; }

// --- the session ---

bool LocaleIsJapanese()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return std::strncmp(v, "ja", 2) == 0;
    }
    return false;
}

bool StartSession(const SessionOptions& options)
{
    Session& s = session();
    if (s.running) return false;
    s.running = true;
    s.system.state = State::Running;
    s.holder = &s.system;
    s.virtualClock = options.virtualClock;
    s.hostPrograms = options.hostPrograms;
    s.virtualNow = 0;
    s.bootTime = std::chrono::steady_clock::now();
    if (!options.programDir.empty()) SetProgramDirectory(options.programDir);
    SetModuleDirectories(options.moduleDirs);
    SetDbcsEnabled(options.dbcs >= 0 ? options.dbcs != 0 : LocaleIsJapanese());
    // A new session's own folders replace an earlier session's.
    if (!options.userRoot.empty()) MapDrive('C', options.userRoot);
    if (!options.programDir.empty() || DriveRoot('P').empty())
        if (!ProgramDirectory().empty()) MapDrive('P', ProgramDirectory());
    if (DriveRoot('Z').empty()) MapDrive('Z', "/");
    return true;
}

void EndSession()
{
    Session& s = session();
    if (!OnSystemThread()) return;
    reapEnded();
    // Tasks still alive stay blocked at their yield point for good: their
    // stacks cannot be unwound from outside.
    for (Task* t : s.order) {
        t->state = State::Ended;
        for (SentItem* item : t->inbox) reply(item, 0);
        t->thread.detach();
        modules::DestroyInstance(t->instance);
        s.abandoned.push_back(s.tasks.remove(t->handle));
    }
    s.order.clear();
    s.nextPick = 0;
    s.running = false;
    s.starts.clear();
    s.sentHandler = nullptr;
    s.idleHook = nullptr;
    s.exitHook = nullptr;
}

bool SessionRunning() { return session().running; }
bool OnSystemThread() { return tlsTask == nullptr; }

UINT StartProgram(const std::string& cmdLine, int cmdShow)
{
    Session& s = session();
    if (!s.running || !OnSystemThread()) return 0;
    UINT r = startTask(cmdLine, cmdShow);
    s.starts.push_back({cmdLine, cmdShow, r});
    reapEnded();
    return r;
}

bool RunUntilIdle(int limit)
{
    Session& s = session();
    if (!s.running || !OnSystemThread()) return false;
    for (int n = 0; n < limit; ++n) {
        reapEnded();
        Task* t = pickReady();
        if (!t) {
            if (s.idleHook && s.idleHook()) continue;
            return true;
        }
        switchTo(t);
    }
    reapEnded();
    return false;
}

int LiveTaskCount() { return static_cast<int>(session().order.size()); }

bool ClockIsVirtual() { return session().virtualClock; }

void AdvanceClock(DWORD ms)
{
    Session& s = session();
    if (s.virtualClock) s.virtualNow += ms;
}

// --- task-level messages ---

bool PostTaskMessage(HTASK task, const MSG& msg)
{
    Task* t = session().tasks.get(task);
    if (!isLive(t)) return false;
    MSG m = msg;
    m.time = GetTickCount();
    t->posted.push_back(m);
    return true;
}

bool PeekTaskMessage(MSG& out, const std::function<bool(const MSG&)>& accept, bool remove)
{
    Task* t = current();
    for (auto it = t->posted.begin(); it != t->posted.end(); ++it) {
        if (accept && !accept(*it)) continue;
        out = *it;
        if (remove) t->posted.erase(it);
        return true;
    }
    return false;
}

bool TaskHasPostedMessages(HTASK task)
{
    Task* t = session().tasks.get(task);
    return t && !t->posted.empty();
}

void SetSentMessageHandler(SentMessageHandler handler) { session().sentHandler = handler; }

LRESULT SendTaskMessage(HTASK receiver, const MSG& msg)
{
    Session& s = session();
    Task* self = current();
    Task* to = s.tasks.get(receiver);
    // Without a session, or to itself, a send is a call.
    if (!s.running || to == self) return deliver(msg);
    if (!isLive(to)) return 0;
    SentItem item;
    item.msg = msg;
    item.from = self;
    to->inbox.push_back(&item);
    State saved = self->state;
    SentItem* savedAwait = self->awaiting;
    // First the receiver directly; after that whoever the scheduler picks.
    Task* next = to;
    while (!item.done) {
        serveInbox(self);
        if (item.done) break;
        self->state = State::SendWait;
        self->awaiting = &item;
        if (self == &s.system) {
            Task* t = next ? next : pickReady();
            next = nullptr;
            if (!t && !(s.idleHook && s.idleHook())) break;  // nobody can answer
            if (t) switchTo(t);
        } else {
            if (!next) self->yielded = true;
            switchTo(next ? next : yieldTarget(self));
            next = nullptr;
        }
    }
    self->awaiting = savedAwait;
    self->state = saved == State::SendWait ? State::SendWait : State::Running;
    if (!item.done) std::erase(to->inbox, &item);
    return item.result;
}

bool InSendMessage() { return current()->serving > 0; }

void WaitUntil(const std::function<bool()>& ready)
{
    Session& s = session();
    Task* t = current();
    if (!s.running || t == &s.system) return;
    for (;;) {
        serveInbox(t);
        if (ready && ready()) return;
        t->state = State::Waiting;
        t->ready = ready;
        switchTo(yieldTarget(t));
        t->ready = nullptr;
        t->state = State::Running;
    }
}

void SetIdleHook(IdleHook hook) { session().idleHook = hook; }
void SetTaskExitHook(TaskExitHook hook) { session().exitHook = hook; }

void* TaskUserData(HTASK task)
{
    Task* t = task ? session().tasks.get(task) : tlsTask;
    return t ? t->userData : nullptr;
}

void SetTaskUserData(HTASK task, void* data)
{
    Task* t = task ? session().tasks.get(task) : tlsTask;
    if (t) t->userData = data;
}

HINSTANCE TaskInstance(HTASK task)
{
    Task* t = session().tasks.get(task);
    return t ? t->instance : 0;
}

std::vector<HTASK> Tasks()
{
    std::vector<HTASK> out;
    for (Task* t : session().order) out.push_back(t->handle);
    return out;
}

const std::vector<ProgramStart>& ProgramStartLog() { return session().starts; }

} // namespace ts::kernel

using namespace ts::kernel;

void Yield()
{
    Session& s = session();
    Task* t = current();
    if (!s.running || t == &s.system) return;
    serveInbox(t);
    t->state = State::Ready;
    switchTo(yieldTarget(t));
    t->state = State::Running;
    serveInbox(t);
}

UINT WinExec(LPCSTR cmdLine, UINT cmdShow)
{
    Session& s = session();
    if (!cmdLine || !s.running) return 2;
    UINT r = startTask(cmdLine, cmdShow);
    s.starts.push_back({cmdLine, static_cast<int>(cmdShow), r});
    return r;
}

HTASK GetCurrentTask() { return tlsTask ? tlsTask->handle : 0; }

BOOL IsTask(HTASK task) { return isLive(session().tasks.get(task)) ? TRUE : FALSE; }

DWORD GetTickCount()
{
    Session& s = session();
    if (s.virtualClock) return s.virtualNow;
    auto elapsed = std::chrono::steady_clock::now() - s.bootTime;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD GetCurrentTime() { return GetTickCount(); }

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return PostTaskMessage(task, m) ? TRUE : FALSE;
}
