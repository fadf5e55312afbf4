// Timers from a finite pool. WM_TIMER is generated when a timer is due and
// the queue holds nothing else; a late timer fires once, not once per
// missed period.
#include <algorithm>

#include "platform/user/window_state.h"

namespace ts::user {

bool TaskHasDueTimer(HTASK task)
{
    DWORD now = GetTickCount();
    for (const Timer& t : S().timers)
        if (t.inUse && t.task == task && static_cast<LONG>(now - t.due) >= 0) return true;
    return false;
}

bool TakeDueTimer(HTASK task, HWND filter, MSG& out, bool remove)
{
    DWORD now = GetTickCount();
    Timer* best = nullptr;
    for (Timer& t : S().timers) {
        if (!t.inUse || t.task != task || static_cast<LONG>(now - t.due) < 0) continue;
        if (filter && t.hwnd != filter) continue;
        if (!best || static_cast<LONG>(t.due - best->due) < 0) best = &t;
    }
    if (!best) return false;
    out = MSG{best->hwnd, WM_TIMER, static_cast<WPARAM>(best->id),
              best->proc ? PtrToLParam(reinterpret_cast<void*>(best->proc)) : 0, now,
              {static_cast<std::int16_t>(S().mouseX), static_cast<std::int16_t>(S().mouseY)}};
    if (remove) best->due = now + (best->period ? best->period : 1);
    return true;
}

void KillWindowTimers(HWND hwnd)
{
    for (Timer& t : S().timers)
        if (t.inUse && t.hwnd == hwnd) t = Timer{};
}

void KillTaskTimers(HTASK task)
{
    for (Timer& t : S().timers)
        if (t.inUse && t.task == task) t = Timer{};
}

DWORD NextTimerDue(bool& any)
{
    any = false;
    DWORD best = 0;
    DWORD now = GetTickCount();
    for (const Timer& t : S().timers) {
        if (!t.inUse) continue;
        DWORD wait = static_cast<LONG>(t.due - now) > 0 ? t.due - now : 0;
        if (!any || wait < best) best = wait;
        any = true;
    }
    return best;
}

} // namespace ts::user

using namespace ts::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !W(hwnd)) return 0;
    // On the real clock timers tick as the old system clock did, every
    // 55 ms at the most; the virtual clock keeps exact milliseconds.
    if (!ts::kernel::ClockIsVirtual()) elapse = static_cast<UINT>((std::max<UINT>(elapse, 1) + 54) / 55 * 55);
    HTASK task = hwnd ? W(hwnd)->task : GetCurrentTask();
    DWORD now = GetTickCount();
    if (hwnd) {
        for (Timer& t : S().timers)
            if (t.inUse && t.hwnd == hwnd && t.id == id) {
                t.period = elapse;
                t.due = now + elapse;
                t.proc = proc;
                return id ? id : 1;
            }
    }
    for (std::size_t i = 0; i < S().timers.size(); ++i) {
        Timer& t = S().timers[i];
        if (t.inUse) continue;
        t.inUse = true;
        t.hwnd = hwnd;
        t.task = task;
        // A timer without a window is named by the system.
        t.id = hwnd ? id : static_cast<UINT>(i + 1);
        t.period = elapse;
        t.due = now + elapse;
        t.proc = proc;
        return hwnd ? (id ? id : 1) : t.id;
    }
    return 0;
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    for (Timer& t : S().timers)
        if (t.inUse && t.hwnd == hwnd && t.id == id && (hwnd || t.task == GetCurrentTask())) {
            t = Timer{};
            return TRUE;
        }
    return FALSE;
}
