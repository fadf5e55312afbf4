// Pictures on the X11 clipboard with the SDL2 backend under Xvfb, against
// xclip as the other X client: a picture copied in the editor is offered as
// image/png and image/bmp once the user leaves the editor's window, equal
// to the picture (ImageMagick compares; a large one comes by INCR); a PNG
// xclip offers is pasted into the editor when the user comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel/types.h"
#include "tests/platform/backend/png_read.h"
#include "tests/platform/backend/x_display.h"
#include "tests/support/bmp_file.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Noise the PNG coder cannot squeeze, so a large picture needs INCR.
DWORD Noise(int x, int y)
{
    unsigned v = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return RGB(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Stops a process when the test leaves, however it leaves.
struct Running {
    pid_t pid = -1;
    ~Running() { xtest::Stop(pid); }
};

TEST(HostClipboardXvfb, PicturesGoToAndComeFromOtherXClients)
{
    for (const char* tool : {"Xvfb", "xdotool", "xclip", "compare"})
        ASSERT_EQ(std::system((std::string("command -v ") + tool + " > /dev/null").c_str()), 0) << tool;
    const fs::path dir = fs::temp_directory_path() / ("ts-hostclip-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "root" / "WINDOWS");
    const int w = 400, h = 300;
    tstest::WriteBmp((dir / "root" / "PIC.BMP").string(), 24, w, h, Noise);
    Running x;
    const std::string display = xtest::StartXvfb(x.pid);
    ASSERT_FALSE(display.empty());
    const std::string env = "DISPLAY=" + display + " ";
    const std::string shot = (dir / "shot.png").string();
    Running run;
    run.pid = xtest::Spawn({std::string(TS_PROGRAM_DIR) + "/tsedit", "--backend", "sdl", "--dbcs", "off", "--user-root",
                               (dir / "root").string(), "--screenshot", shot, (dir / "root" / "PIC.BMP").string()},
        display);
    std::string window;
    EXPECT_TRUE(xtest::WaitFor(
        [&] {
            window = xtest::Output(env + "xdotool search --name Tessera 2>/dev/null | head -1");
            return !window.empty() && fs::exists(shot);
        },
        15s));
    const std::string root = xtest::Output(env + "xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1");
    auto sh = [&](const std::string& cmd) { return std::system((env + cmd).c_str()) == 0; };
    auto focusEditor = [&] { sh("xdotool windowfocus --sync " + window + " sleep 0.5"); };
    auto focusElsewhere = [&] { sh("xdotool windowfocus " + root + " sleep 0.5"); };

    // Area > Select All, Edit > Copy (Ctrl+Insert), then away to another client.
    focusEditor();
    sh("xdotool key --window " + window + " alt+a sleep 0.2 key --window " + window + " a sleep 0.2 key --window " +
        window + " ctrl+Insert sleep 0.3");
    focusElsewhere();
    const std::string targets = xtest::Output(env + "xclip -o -selection clipboard -t TARGETS");
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;
    for (const char* type : {"png", "bmp"}) {
        const std::string out = (dir / (std::string("out.") + type)).string();
        ASSERT_TRUE(sh(std::string("xclip -o -selection clipboard -t image/") + type + " > '" + out + "'")) << type;
        EXPECT_GT(fs::file_size(out), std::uintmax_t(1) << 18) << type; // larger than one piece: INCR
        EXPECT_EQ(
            xtest::Output("compare -metric AE '" + out + "' '" + (dir / "root" / "PIC.BMP").string() + "' null: 2>&1"),
            "0")
            << type;
    }

    // (xclip serves until another client owns the clipboard; ours takes it
    // back at the end, so nothing is left behind.)
    // A small PNG from xclip, pasted at a point of the picture on the way back.
    const std::string red = (dir / "red.png").string();
    ASSERT_TRUE(sh("convert -size 6x4 xc:'rgb(250,10,20)' '" + red + "'"));
    ASSERT_TRUE(sh("xclip -selection clipboard -t image/png -i '" + red + "'"));
    focusEditor();
    backendtest::Rgb screen;
    int ox = -1, oy = -1;
    ASSERT_TRUE(backendtest::ReadPng(shot, 1024, 768, screen));
    auto is = [&](int px, int py, DWORD c) {
        const unsigned char* p = screen.at(px, py);
        return RGB(p[0], p[1], p[2]) == c;
    };
    for (int py = 0; py + 1 < 768 && ox < 0; ++py)
        for (int px = 0; px + 1 < 1024; ++px)
            // Inside the selection's frame, which covers the picture's edge.
            if (is(px, py, Noise(2, 2)) && is(px + 1, py, Noise(3, 2)) && is(px, py + 1, Noise(2, 3))) {
                ox = px - 2, oy = py - 2;
                break;
            }
    ASSERT_GE(ox, 0);
    sh("xdotool key --window " + window + " shift+Insert sleep 0.3 mousemove --window " + window + " " +
        std::to_string(ox + 20) + " " + std::to_string(oy + 10) + " sleep 0.3 click 1 sleep 0.3 mousemove --window " +
        window + " 1000 700 sleep 0.3");
    bool pasted = xtest::WaitFor(
        [&] {
            if (!backendtest::ReadPng(shot, 1024, 768, screen)) return false;
            return is(ox + 22, oy + 11, RGB(250, 10, 20)) && is(ox + 24, oy + 12, RGB(250, 10, 20)) &&
                is(ox + 27, oy + 11, Noise(27, 11));
        },
        10s);
    EXPECT_TRUE(pasted) << shot;
    // Copied again and left: xclip, which gave up the clipboard, has ended.
    focusEditor();
    sh("xdotool key --window " + window + " alt+a sleep 0.2 key --window " + window + " a sleep 0.2 key --window " +
        window + " ctrl+Insert sleep 0.3");
    focusElsewhere();
    xtest::Stop(run.pid);
    run.pid = -1;
    xtest::Stop(x.pid);
    x.pid = -1;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
