// The backends that run a session on the screen: headless (deterministic,
// for tests and CI; writes the screen as PNG when every task waits) and SDL2
// (a resizable host window showing the virtual screen, scaled by whole
// numbers when the host window is larger, with the host's mouse, keyboard,
// text input and dropped files).
#pragma once

#include <string>

namespace ts::backend {

struct RunOptions {
    // "headless", "sdl", or "auto" (or ""): the [tessera] Backend= setting
    // of WIN.INI when there is one, else sdl when $DISPLAY or
    // $WAYLAND_DISPLAY is set, else headless.
    std::string backend = "auto";
    // 24, 8 or 4; 0 reads [tessera] ScreenDepth= of WIN.INI (default 24).
    int depth = 24;
    int width = 1024;
    int height = 768;
    // Headless: written when every task waits. SDL: written each time the
    // session settles after input.
    std::string screenshotPath;
    // A session script (platform/harness/script.h) run once the program has
    // started; the run ends when its last line has run and the session
    // settles. A script that cannot be read, parsed or run gives 2.
    std::string scriptPath;
    std::string commandLine;
    int cmdShow = 1;  // SW_SHOWNORMAL
};

// Which backend "auto" (or the setting) means here.
std::string ResolveBackend(const std::string& requested);

// Runs the program on the session the caller started (ts::kernel::
// StartSession): boots the screen and the window system, starts the program,
// runs it, and stops the window system (the caller ends the session).
// Returns 0, 1 when the program could not start or the screenshot could not
// be written, 2 when the backend is unknown or unavailable or the script
// stopped ("FILE:LINE: reason" on standard error).
int Run(const RunOptions& options);

int RunHeadless(const RunOptions& options);
int RunSdl(const RunOptions& options);

} // namespace ts::backend
