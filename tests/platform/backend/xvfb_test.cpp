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

namespace {

using backendtest::Rgb;
using namespace std::chrono_literals;

// The child inherits every open descriptor (Xvfb's -displayfd needs that).
pid_t Spawn(const std::vector<std::string>& args, const std::string& display)
{
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string Output(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

template <typename F>
bool WaitFor(F&& ready, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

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
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t x = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                    "");
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) {
        Stop(x);
        GTEST_SKIP() << "Xvfb did not start";
    }
    std::string display = ":" + number;
    std::string env = "DISPLAY=" + display + " ";
    bool up = WaitFor([&] { return std::system((env + "xdotool getdisplaygeometry > /dev/null 2>&1").c_str()) == 0; }, 10s);
    if (!up) {
        Stop(x);
        GTEST_SKIP() << "Xvfb did not start";
    }
    pid_t run = Spawn({std::string(TS_BINARY_DIR) + "/tests/backend_run_program", "--backend", "sdl", "--screenshot", png,
                       "userdemo"},
                      display);
    bool shown = WaitFor([&] { return std::filesystem::exists(png); }, 15s);
    std::string window = Output(env + "xdotool search --name Tessera 2>/dev/null | head -1");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window.empty());
    auto click = [&](POINT p) {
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
                if (!backendtest::ReadPng(png, 1024, 768, shot)) return false;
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
    if (same) std::filesystem::remove(png);
}

} // namespace
