// A window class that records the messages it receives, for tests that call
// the window system directly on the test's own thread (no task, no session).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/surface_dc.h"
#include "platform/user/system.h"

namespace usertest {

struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& Messages()
{
    static std::vector<Received> m;
    return m;
}

// What WM_CREATE returns and whether WM_ERASEBKGND says it erased.
inline LRESULT& CreateResult()
{
    static LRESULT r = 0;
    return r;
}

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Messages().push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_CREATE) return CreateResult();
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline std::vector<UINT> MessagesTo(HWND hwnd, std::initializer_list<UINT> only = {})
{
    std::vector<UINT> out;
    for (const Received& r : Messages())
        if (r.hwnd == hwnd && (only.size() == 0 || std::find(only.begin(), only.end(), r.msg) != only.end()))
            out.push_back(r.msg);
    return out;
}

inline int CountOf(HWND hwnd, UINT msg)
{
    int n = 0;
    for (const Received& r : Messages()) n += r.hwnd == hwnd && r.msg == msg;
    return n;
}

class WindowSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ts::gdi::InitScreen(640, 480, 24));
        ASSERT_TRUE(ts::user::StartWindowSystem());
        Messages().clear();
        CreateResult() = 0;
        Register("Recorder", 0);
        Register("Clicker", CS_DBLCLKS);
    }
    void TearDown() override
    {
        ts::user::StopWindowSystem();
        // Drain what the system thread's own queue still holds.
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {}
    }
    static void Register(const char* name, UINT style)
    {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.hCursor = LoadCursor(0, IDC_CROSS);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    static HWND Top(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 20, int y = 20, int w = 300, int h = 200,
                    const char* cls = "Recorder")
    {
        return CreateWindow(cls, "Top", style, x, y, w, h, 0, 0, 0, nullptr);
    }
};

} // namespace usertest
