// Input as a user gives it: each call hands the event to the window system
// and runs the session until every task waits again.
#include "platform/harness/input.h"

#include "platform/kernel/kernel.h"

namespace ts::harness {

using user::Button;

bool Settle() { return kernel::RunUntilIdle(); }

void MoveMouseTo(int x, int y)
{
    user::InjectMouseMove(x, y);
    Settle();
}

void PressButton(Button b, bool down)
{
    user::InjectMouseButton(b, down);
    Settle();
}

// The pointer is moved first, since button events carry no position of their own.
void ClickAt(int x, int y, Button b)
{
    MoveMouseTo(x, y);
    PressButton(b, true);
    PressButton(b, false);
}

// The virtual clock stands still between calls, so 50 ms are added by hand to set the two clicks
// apart in time.
void DoubleClickAt(int x, int y, Button b)
{
    ClickAt(x, y, b);
    kernel::AdvanceClock(50);
    ClickAt(x, y, b);
}

void DragFromTo(int x0, int y0, int x1, int y1, Button b, int steps) { DragThrough(x0, y0, x1, y1, {}, b, steps); }

void DragThrough(int x0, int y0, int x1, int y1, const std::vector<std::pair<int, int>>& then, Button b, int steps)
{
    MoveMouseTo(x0, y0);
    PressButton(b, true);
    // At least one step, which also keeps the division below from dividing by zero.
    if (steps < 1) steps = 1;
    std::vector<std::pair<int, int>> path{{x1, y1}};
    path.insert(path.end(), then.begin(), then.end());
    int x = x0, y = y0;
    for (const auto& [tx, ty] : path) {
        // Each point is worked out from the start of the stretch, so rounding does not add up and
        // the last step lands exactly on the target: 0 to 10 in 4 steps gives 2, 5, 7, 10.
        for (int i = 1; i <= steps; ++i) MoveMouseTo(x + (tx - x) * i / steps, y + (ty - y) * i / steps);
        x = tx, y = ty;
    }
    PressButton(b, false);
}

void PressKeyDown(int vk, int scan)
{
    user::InjectKey(vk, true, scan);
    Settle();
}

void PressKeyUp(int vk, int scan)
{
    user::InjectKey(vk, false, scan);
    Settle();
}

void PressKey(int vk, const std::vector<int>& modifiers)
{
    for (int m : modifiers) PressKeyDown(m);
    PressKeyDown(vk);
    PressKeyUp(vk);
    // Modifiers are let go in reverse order, the last pressed first.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) PressKeyUp(*it);
}

// All bytes are queued before the session runs, so both halves of a double-byte character are
// there together.
void TypeSjis(const std::string& sjis)
{
    for (unsigned char c : sjis) user::InjectChar(c);
    Settle();
}

bool DropAt(const std::vector<std::string>& dosNames, int x, int y)
{
    bool r = user::InjectDrop(dosNames, x, y);
    Settle();
    return r;
}

} // namespace ts::harness
