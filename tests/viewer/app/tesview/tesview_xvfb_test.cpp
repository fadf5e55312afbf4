// The viewer on a real display: under a virtual X server the SDL2 window
// shows the sample picture exactly as the headless run's screenshot does.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/backend/png_read.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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

template <typename F>
bool WaitFor(F&& ready, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Starts Xvfb on a free display; "" when it did not come up.
std::string StartXvfb(pid_t& server)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   "");
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

TEST(ViewerOnScreen, TheSdlWindowShowsWhatTheHeadlessRunShows)
{
    for (const char* tool : {"Xvfb", "convert"})
        if (!backendtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::string viewer = std::string(TS_PROGRAM_DIR) + "/tesview";
    const std::string sample = std::string(TS_PROGRAM_DIR) + "/samples/chart.bmp";
    if (!fs::exists(sample)) GTEST_SKIP() << "the sample picture was not built";
    fs::path dir = fs::temp_directory_path() / ("tesview-xvfb-" + std::to_string(getpid()));
    fs::create_directories(dir / "headless");
    fs::create_directories(dir / "sdl");
    const std::string headless = (dir / "headless.png").string(), onScreen = (dir / "sdl.png").string();

    std::string cmd = viewer + " --backend headless --dbcs off --user-root " + (dir / "headless").string() +
                      " --screenshot " + headless + " " + sample;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    backendtest::Rgb expected;
    ASSERT_TRUE(backendtest::ReadPng(headless, 1024, 768, expected));

    pid_t server = 0;
    std::string display = StartXvfb(server);
    if (display.empty()) {
        Stop(server);
        GTEST_SKIP() << "Xvfb did not start";
    }
    pid_t run = Spawn({viewer, "--backend", "sdl", "--dbcs", "off", "--user-root", (dir / "sdl").string(),
                       "--screenshot", onScreen, sample},
                      display);
    // The screenshot is written again each time the session settles.
    bool same = WaitFor(
        [&] {
            backendtest::Rgb shot;
            return backendtest::ReadPng(onScreen, 1024, 768, shot) && shot.bytes == expected.bytes;
        },
        20s);
    Stop(run);
    Stop(server);
    EXPECT_TRUE(same) << onScreen << " differs from " << headless;
    if (same) fs::remove_all(dir);
}

} // namespace
