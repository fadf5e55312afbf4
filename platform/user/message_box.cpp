// Message boxes: modal to their owner (which is disabled meanwhile), with the
// four icons, the button sets OK, OK/Cancel, Yes/No, Yes/No/Cancel (and
// Abort/Retry/Ignore, Retry/Cancel), the default button from MB_DEFBUTTONn,
// button texts in the language of the double-byte setting. A "\r" in the
// text breaks the line. Tests answer them by script; every box is logged.
#include <algorithm>
#include <deque>

#include "platform/user/draw_util.h"
#include "platform/user/system.h"
#include "platform/user/system_texts.h"

namespace ts::user {

namespace {

// One of text and plain is set, and Label chooses between them. The rect stays empty until RunBox
// has measured the labels and laid the row out.
struct BoxButton {
    int id;
    const SystemText* text;
    const char* plain;  // used when text is null
    Rect rect;          // client coordinates
};

// Lives on the stack of RunBox, which lends its address to BoxProc through L().open. The pointer
// is valid only until RunBox takes it off that list again.
struct BoxState {
    std::string text;
    UINT style = 0;
    std::vector<BoxButton> buttons;
    int focus = 0;
    // Index of the button the mouse went down on, or -1 when there is none.
    int pressed = -1;
    int answer = 0;
    bool done = false;
    Rect textRect, iconRect;
};

// open and openWindows run in parallel: entry i of one belongs to entry i of the other, so both
// must be pushed and erased together.
struct BoxLog {
    std::vector<MessageBoxRecord> log;
    std::deque<int> script;
    std::vector<BoxState*> open;
    std::vector<HWND> openWindows;
};

BoxLog& L()
{
    static BoxLog l;
    return l;
}

const char* kBoxClass = "TsMessageBox";

// The order here is the order on the screen from left to right, and also the numbering
// DefaultIndex and focus use. MB_OK and unknown types take the default branch, so the list is
// never empty and the clamp in DefaultIndex cannot fall below 0.
std::vector<BoxButton> ButtonsFor(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, nullptr, "OK", {}}, {IDCANCEL, &kTextCancel, nullptr, {}}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, &kTextAbort, nullptr, {}}, {IDRETRY, &kTextRetry, nullptr, {}}, {IDIGNORE, &kTextIgnore, nullptr, {}}};
    case MB_YESNOCANCEL:
        return {{IDYES, &kTextYes, nullptr, {}}, {IDNO, &kTextNo, nullptr, {}}, {IDCANCEL, &kTextCancel, nullptr, {}}};
    case MB_YESNO: return {{IDYES, &kTextYes, nullptr, {}}, {IDNO, &kTextNo, nullptr, {}}};
    case MB_RETRYCANCEL: return {{IDRETRY, &kTextRetry, nullptr, {}}, {IDCANCEL, &kTextCancel, nullptr, {}}};
    default: return {{IDOK, nullptr, "OK", {}}};
    }
}

std::string Label(const BoxButton& b) { return b.text ? Pick(*b.text, kernel::DbcsEnabled()) : b.plain; }

int DefaultIndex(UINT style, std::size_t count)
{
    // The default button is a number in bits 8 to 11: MB_DEFBUTTON3 is 0x200 and gives index 2. A
    // box with only Yes and No clamps that to 1, its last button.
    int d = static_cast<int>((style & MB_DEFMASK) >> 8);
    return std::min(d, static_cast<int>(count) - 1);
}

// The text with "\r" alone turned into line breaks the text engine knows.
std::string Lines(const std::string& t)
{
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            out += '\n';
            // Skips the "\n" of a "\r\n" pair, so "a\r\nb" becomes one break and not two. A "\n"
            // on its own is copied unchanged.
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

void DrawIconFor(HDC hdc, UINT style, const Rect& r)
{
    UINT icon = style & MB_ICONMASK;
    if (!icon || r.empty()) return;
    COLORREF fill = icon == MB_ICONHAND ? RGB(255, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(255, 255, 0) : RGB(255, 255, 255);
    const char* mark = icon == MB_ICONHAND ? "STOP" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONEXCLAMATION ? "!" : "i";
    // A round badge (hand, question, information) or a triangle (exclamation).
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, rad = r.width() / 2;
    // Paints the badge row by row, half being the reach to each side of the centre. For the circle
    // it is the largest whole number whose square fits in rad² - dy²: with rad 16 and dy -8 that
    // is 192, so half is 13. The triangle widens by one pixel to each side every two rows.
    for (int y = r.top; y < r.bottom; ++y) {
        int dy = y - cy;
        int half;
        if (icon == MB_ICONEXCLAMATION) half = (y - r.top) / 2;
        else {
            int s = rad * rad - dy * dy;
            if (s < 0) continue;
            half = 0;
            while ((half + 1) * (half + 1) <= s) ++half;
        }
        FillSolid(hdc, {cx - half, y, cx + half + 1, y + 1}, fill);
        // The two black end pixels form the outline; they must follow the fill, which covers the
        // same pixels.
        FillSolid(hdc, {cx - half, y, cx - half + 1, y + 1}, RGB(0, 0, 0));
        FillSolid(hdc, {cx + half, y, cx + half + 1, y + 1}, RGB(0, 0, 0));
    }
    DrawLabel(hdc, r.offset(0, icon == MB_ICONEXCLAMATION ? 4 : 0), mark,
              icon == MB_ICONHAND ? RGB(255, 255, 255) : icon == MB_ICONINFORMATION ? RGB(0, 0, 255) : RGB(0, 0, 0),
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Gives null for a window that is not listed: during CreateWindowEx, before RunBox has registered
// the box, and during DestroyWindow, after it has been taken off. BoxProc then leaves the message
// to DefWindowProc.
BoxState* StateOf(HWND hwnd)
{
    for (std::size_t i = 0; i < L().openWindows.size(); ++i)
        if (L().openWindows[i] == hwnd) return L().open[i];
    return nullptr;
}

// Only notes the answer. The loop in RunBox sees done once the current message has been
// dispatched, and RunBox destroys the window, so BoxProc may go on using the state after this
// call.
void Finish(BoxState& s, int answer)
{
    s.answer = answer;
    s.done = true;
}

// Returns an index, not a truth value: 0 is a button that was found, so callers must compare with
// >= 0.
int HasButton(const BoxState& s, int id)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].id == id) return static_cast<int>(i);
    return -1;
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    BoxState* s = StateOf(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        DrawIconFor(hdc, s->style, s->iconRect);
        DrawLabel(hdc, s->textRect, Lines(s->text), RGB(0, 0, 0), DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
        for (std::size_t i = 0; i < s->buttons.size(); ++i) {
            const BoxButton& b = s->buttons[i];
            RaisedBox(hdc, b.rect, s->pressed == static_cast<int>(i));
            FrameSolid(hdc, b.rect, RGB(0, 0, 0));
            if (static_cast<int>(i) == s->focus) FrameSolid(hdc, {b.rect.left + 1, b.rect.top + 1, b.rect.right - 1, b.rect.bottom - 1}, RGB(0, 0, 0));
            DrawLabel(hdc, b.rect, Label(b), RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // Sign-extended because the captured mouse can be left of or above the client area: 0xFFFB
        // must become -5, not 65531.
        int x = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
        int y = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)));
        int hit = -1;
        for (std::size_t i = 0; i < s->buttons.size(); ++i)
            if (s->buttons[i].rect.contains(x, y)) hit = static_cast<int>(i);
        if (msg == WM_LBUTTONDOWN) {
            s->pressed = hit;
            if (hit >= 0) {
                s->focus = hit;
                SetCapture(hwnd);
            }
        } else {
            ReleaseCapture();
            // A click counts only when the button comes up over the same box button it went down
            // on; dragging off before letting go cancels it. The test needs the old value of
            // pressed, so the reset comes after it.
            if (hit >= 0 && hit == s->pressed) Finish(*s, s->buttons[static_cast<std::size_t>(hit)].id);
            s->pressed = -1;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) Finish(*s, s->buttons[static_cast<std::size_t>(s->focus)].id);
        else if (wParam == VK_ESCAPE) {
            // Escape means Cancel where there is such a button, or the single button of an OK box.
            // With Yes/No or Abort/Retry/Ignore neither applies, and the key does nothing.
            if (HasButton(*s, IDCANCEL) >= 0) Finish(*s, IDCANCEL);
            else if (s->buttons.size() == 1) Finish(*s, s->buttons[0].id);
        } else if (wParam == VK_TAB || wParam == VK_RIGHT || wParam == VK_LEFT) {
            int n = static_cast<int>(s->buttons.size());
            bool back = wParam == VK_LEFT || (wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
            // Adding n - 1 steps back without going negative: with three buttons, back from 0
            // gives 2 % 3 = 2, and forward from 2 gives 3 % 3 = 0.
            s->focus = (s->focus + (back ? n - 1 : 1)) % n;
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            // For letters and digits the virtual key code equals the upper-case character, so it
            // can be compared with the character after '&'. The plain "OK" has no '&' and is
            // passed over.
            int ch = wParam;
            for (const BoxButton& b : s->buttons) {
                std::string t = Label(b);
                std::size_t amp = t.find('&');
                if (amp != std::string::npos && amp + 1 < t.size() && std::toupper(static_cast<unsigned char>(t[amp + 1])) == ch) {
                    Finish(*s, b.id);
                    break;
                }
            }
        }
        return 0;
    case WM_CLOSE:
        // Follows the same rule as Escape. The message is not handed on to DefWindowProc, so a box
        // that has to be answered stays open.
        if (HasButton(*s, IDCANCEL) >= 0) Finish(*s, IDCANCEL);
        else if (s->buttons.size() == 1) Finish(*s, s->buttons[0].id);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool EnsureClass()
{
    // The class is registered by the first box and found again by later ones.
    WNDCLASS have;
    if (GetClassInfo(0, kBoxClass, &have)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = BoxProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kBoxClass;
    return RegisterClass(&wc) != 0;
}

int CountLines(const std::string& t, int& widest)
{
    int lines = 1;
    widest = 0;
    std::string l = Lines(t);
    std::string line;
    // Runs one step past the end so that the last line, which has no break after it, is measured
    // too. "ab\rc" gives 2 lines, and an empty text still counts as 1.
    for (std::size_t i = 0; i <= l.size(); ++i) {
        if (i == l.size() || l[i] == '\n') {
            widest = std::max(widest, TextWidth(line));
            line.clear();
            if (i < l.size()) ++lines;
            continue;
        }
        line += l[i];
    }
    return lines;
}

int RunBox(HWND given, const std::string& text, const std::string& caption, UINT style)
{
    // A child window (often the focus window) stands for its top-level one.
    HWND owner = given && IsWindow(given) ? TopLevelOf(given) : 0;
    BoxState s;
    s.text = text;
    s.style = style;
    s.buttons = ButtonsFor(style);
    s.focus = DefaultIndex(style, s.buttons.size());
    // Without a task there is nothing to run a message loop for, so the default button is taken as
    // the answer and no window appears.
    if (!GetCurrentTask() || !EnsureClass()) return s.buttons[static_cast<std::size_t>(s.focus)].id;
    int widest = 0;
    int lines = CountLines(text, widest);
    bool icon = (style & MB_ICONMASK) != 0;
    int textLeft = icon ? 16 + 32 + 16 : 16;
    // At least 64 pixels and at most three quarters of the screen: 480 on a screen 640 wide.
    int textW = std::min(std::max(widest, 64), S().screenW * 3 / 4);
    int textH = std::max(lines * 16, icon ? 32 : 16);
    int buttonW = 80, buttonH = 24, gap = 16;
    for (const BoxButton& b : s.buttons) buttonW = std::max(buttonW, TextWidth(Label(b)) + 24);
    // All buttons share the width of the widest label, and there is one gap fewer than buttons:
    // three of 80 take 3 * 80 + 2 * 16 = 272.
    int buttonsW = static_cast<int>(s.buttons.size()) * buttonW + (static_cast<int>(s.buttons.size()) - 1) * gap;
    int clientW = std::max(textLeft + textW + 16, buttonsW + 32);
    int clientH = 16 + textH + 16 + buttonH + 12;
    s.iconRect = icon ? Rect{16, 16, 48, 48} : Rect{};
    // A single line beside the icon is moved down by (32 - 16) / 2 = 8 pixels, to the middle of
    // the icon.
    s.textRect = {textLeft, 16 + (icon && lines * 16 < 32 ? (32 - lines * 16) / 2 : 0), textLeft + textW + 8, 16 + textH};
    int bx = (clientW - buttonsW) / 2, by = 16 + textH + 16;
    for (BoxButton& b : s.buttons) {
        b.rect = {bx, by, bx + buttonW, by + buttonH};
        bx += buttonW + gap;
    }
    DWORD wstyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, static_cast<std::int16_t>(clientW), static_cast<std::int16_t>(clientH)};
    AdjustWindowRectEx(&frame, wstyle, FALSE, WS_EX_DLGMODALFRAME);
    int w = frame.right - frame.left, h = frame.bottom - frame.top;
    int x = (S().screenW - w) / 2, y = (S().screenH - h) / 2;
    // Remembered so that an owner that was already disabled, perhaps by another box, is not
    // enabled when this one ends.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, kBoxClass, caption.c_str(), wstyle, x, y, w, h, owner, 0, 0, nullptr);
    if (!box) {
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
        return 0;
    }
    L().open.push_back(&s);
    L().openWindows.push_back(box);
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
    MSG m;
    while (!s.done && IsWindow(box)) {
        if (!GetMessage(&m, 0, 0, 0)) {
            // GetMessage has taken WM_QUIT off the queue, so it is posted again for the program's
            // own loop, which would otherwise never end.
            PostQuitMessage(m.wParam);
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // Reached when the loop ended by WM_QUIT or because the window was destroyed; the focused
    // button then stands as the answer.
    if (!s.done) s.answer = s.buttons[static_cast<std::size_t>(s.focus)].id;
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(owner) && !(GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) SetActiveWindow(owner);
    // Searched for rather than popped, since a box opened later by another task may still be on
    // the list. The entry goes before DestroyWindow, so messages sent during destruction no longer
    // reach this state.
    auto at = std::find(L().openWindows.begin(), L().openWindows.end(), box) - L().openWindows.begin();
    L().open.erase(L().open.begin() + at);
    L().openWindows.erase(L().openWindows.begin() + at);
    if (IsWindow(box)) DestroyWindow(box);
    return s.answer;
}

} // namespace

const std::vector<MessageBoxRecord>& MessageBoxLog() { return L().log; }
void ClearMessageBoxLog() { L().log.clear(); }
// Answers are used in the order they were added, one for each box, and are not checked against the
// buttons the box has.
void ScriptMessageBoxAnswer(int answer) { L().script.push_back(answer); }
void ClearMessageBoxScript() { L().script.clear(); }
HWND OpenMessageBox() { return L().openWindows.empty() ? 0 : L().openWindows.back(); }

// For use when no box is open: RunBox looks for its own entry in these lists when it ends.
void ResetMessageBoxes()
{
    L().log.clear();
    L().script.clear();
    L().open.clear();
    L().openWindows.clear();
}

} // namespace ts::user

using namespace ts::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    MessageBoxRecord rec;
    rec.text = text ? text : "";
    // A box without a caption is titled "Error", as the old system did.
    rec.caption = caption ? caption : "Error";
    rec.style = style;
    rec.owner = owner;
    for (const BoxButton& b : ButtonsFor(style)) rec.buttons.push_back(Label(b));
    // A scripted answer needs neither a window nor a task; the box is only logged.
    if (!L().script.empty()) {
        rec.answer = L().script.front();
        L().script.pop_front();
        rec.scripted = true;
        L().log.push_back(rec);
        return rec.answer;
    }
    // Logged before the box runs, so the record can be read while it is open. Boxes opened
    // meanwhile append behind it and may move the vector's storage, hence an index instead of a
    // reference.
    std::size_t index = L().log.size();
    L().log.push_back(rec);
    int answer = RunBox(owner, rec.text, rec.caption, style);
    // The log may have been cleared while the box was open, and the index may then lie past its
    // end.
    if (index < L().log.size()) L().log[index].answer = answer;
    return answer;
}

void MessageBeep(UINT) {}
