// The SDL2 backend on a virtual X server: the same program, the same clicks
// (through xdotool, as a user's), and the screenshot's window region equal
// to the headless run's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/harness/harness.h"
#include "png_read.h"
#include "x_display.h"

namespace {

using backendtest::Rgb;
using namespace std::chrono_literals;

using xtest::Output;
using xtest::Spawn;
using xtest::Stop;
using xtest::WaitFor;

// Compares two runs of the same program, one inside the test through the harness and one in the
// launcher under Xvfb with xdotool as the user. The headless run records where it clicked, the
// window's rectangle and the pixels that resulted. The test then clicks the same points and reads
// the launcher's screenshot until that region matches. Both runs must therefore place the window
// and its menu at the same screen coordinates.
struct Clicks {
    POINT file, red;
    RECT window;
    std::vector<COLORREF> pixels;  // the window's region after the clicks, row by row
};

// The headless run: where to click, and what the window looks like after.
Clicks Headless()
{
    Clicks c{};
    ts::harness::Session s;
    EXPECT_TRUE(s.ok());
    s.Start("userdemo");
    ts::user::WindowInfo w;
    EXPECT_TRUE(s.FindWindow("UserDemo", w));
    c.window = w.rect;
    c.file = ts::harness::Session::Centre(s.MenuBarItem(w.hwnd, 0));
    s.Click(c.file.x, c.file.y);
    auto open = s.OpenMenus();
    EXPECT_EQ(open.size(), 1u);
    // The pixels stay empty here, which the test's ASSERT_FALSE turns into a failure; going on
    // would index an empty list.
    if (open.empty()) return c;
    c.red = ts::harness::Session::Centre(open[0].items[0]);
    s.Click(c.red.x, c.red.y);
    for (int y = c.window.top; y < c.window.bottom; ++y)
        for (int x = c.window.left; x < c.window.right; ++x) c.pixels.push_back(s.Pixel(x, y));
    return c;
}

TEST(SdlBackend, ClicksUnderXvfbGiveTheHeadlessPicture)
{
    for (const char* tool : {"Xvfb", "xdotool", "convert"})
        if (!backendtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    Clicks expected = Headless();
    ASSERT_FALSE(expected.pixels.empty());

    std::string png = (std::filesystem::temp_directory_path() / ("sdl-" + std::to_string(getpid()) + ".png")).string();
    std::filesystem::remove(png);
    pid_t x = -1;
    std::string display = xtest::StartXvfb(x);
    if (display.empty()) {
        Stop(x);
        GTEST_SKIP() << "Xvfb did not start";
    }
    std::string env = "DISPLAY=" + display + " ";
    // A display number alone does not show that clients can connect, so a harmless query is
    // repeated until it succeeds.
    bool up = WaitFor([&] { return std::system((env + "xdotool getdisplaygeometry > /dev/null 2>&1").c_str()) == 0; }, 10s);
    if (!up) {
        Stop(x);
        GTEST_SKIP() << "Xvfb did not start";
    }
    pid_t run = Spawn({std::string(TS_BINARY_DIR) + "/tests/backend_run_program", "--backend", "sdl", "--screenshot", png,
                       "userdemo"},
                      display);
    // The first screenshot doubles as the sign that the program has been drawn; clicks sent
    // earlier could be lost.
    bool shown = WaitFor([&] { return std::filesystem::exists(png); }, 15s);
    std::string window = Output(env + "xdotool search --name Tessera 2>/dev/null | head -1");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window.empty());
    auto click = [&](POINT p) {
        // With --window the coordinates count from the window's corner, while p is a point on the
        // headless screen, so that window has to show the screen from (0, 0). The sleeps leave
        // time between the move, the click and whatever follows.
        std::string cmd = env + "xdotool mousemove --window " + window + " " + std::to_string(p.x) + " " +
                          std::to_string(p.y) + " sleep 0.2 click 1 sleep 0.3";
        std::system(cmd.c_str());
    };
    Rgb shot;
    bool same = false;
    if (shown && !window.empty()) {
        click(expected.file);
        click(expected.red);
        // The screenshot is written again once the session settles.
        same = WaitFor(
            [&] {
                // ReadPng fails when fewer than 1024 * 768 * 3 bytes come out, so a file caught
                // half written only means another try.
                if (!backendtest::ReadPng(png, 1024, 768, shot)) return false;
                // i counts in the order in which Headless() pushed the pixels, rows outside and
                // columns inside; the two loops must keep the same order.
                std::size_t i = 0;
                for (int y = expected.window.top; y < expected.window.bottom; ++y)
                    for (int xx = expected.window.left; xx < expected.window.right; ++xx, ++i) {
                        const unsigned char* p = shot.at(xx, y);
                        if (RGB(p[0], p[1], p[2]) != expected.pixels[i]) return false;
                    }
                return true;
            },
            10s);
    }
    Stop(run);
    Stop(x);
    EXPECT_TRUE(same) << "the window region of " << png << " differs from the headless run";
    // After a mismatch the picture stays on disk for the failure message to point at.
    if (same) std::filesystem::remove(png);
}

} // namespace
