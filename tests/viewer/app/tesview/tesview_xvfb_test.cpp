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
#include "tests/platform/backend/x_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using xtest::Spawn;
using xtest::StartXvfb;
using xtest::Stop;
using xtest::WaitFor;

} // namespace

// The headless run supplies the reference picture, and the SDL run must then match it byte for
// byte. Each run has its own user root, so neither sees files the other has written.
TEST(ViewerOnScreen, TheSdlWindowShowsWhatTheHeadlessRunShows)
{
    for (const char* tool : {"Xvfb", "convert"})
        if (!backendtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::string viewer = std::string(TS_PROGRAM_DIR) + "/tesview";
    const std::string sample = std::string(TS_PROGRAM_DIR) + "/samples/chart.bmp";
    if (!fs::exists(sample)) GTEST_SKIP() << "the sample picture was not built";
    // The process id keeps test runs that go on at the same time out of each other's directories.
    fs::path dir = fs::temp_directory_path() / ("tesview-xvfb-" + std::to_string(getpid()));
    fs::create_directories(dir / "headless");
    fs::create_directories(dir / "sdl");
    const std::string headless = (dir / "headless.png").string(), onScreen = (dir / "sdl.png").string();

    std::string cmd = viewer + " --backend headless --dbcs off --user-root " + (dir / "headless").string() +
                      " --screenshot " + headless + " " + sample;
    // The reference is made and read before the X server starts, so a failure here leaves no child
    // process behind.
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
            // A screenshot that is absent or cannot be read yet counts as not equal, and WaitFor
            // tries again for up to 20 seconds.
            return backendtest::ReadPng(onScreen, 1024, 768, shot) && shot.bytes == expected.bytes;
        },
        20s);
    // Both processes are stopped before the result is checked, the viewer ahead of the display it
    // draws on.
    Stop(run);
    Stop(server);
    EXPECT_TRUE(same) << onScreen << " differs from " << headless;
    // After a mismatch the directory stays, so the two pictures named in the message can be
    // compared.
    if (same) fs::remove_all(dir);
}
