// The headless backend: no host window; input comes only from the harness.
// It runs the program until every task waits, writes the screenshot, and
// returns, so one run gives one picture.
#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"
#include "platform/user/system.h"

namespace ts::backend {

int RunHeadless(const RunOptions& o)
{
    if (!gdi::InitScreen(o.width, o.height, o.depth)) return 2;
    user::StartWindowSystem();
    UINT started = kernel::StartProgram(o.commandLine, o.cmdShow);
    if (started < 32) {
        std::fprintf(stderr, "cannot start '%s' (error %u)\n", o.commandLine.c_str(), started);
        user::StopWindowSystem();
        return 1;
    }
    kernel::RunUntilIdle();
    int code = 0;
    if (!o.screenshotPath.empty() && !gdi::WritePng(gdi::Screen(), o.screenshotPath)) {
        std::fprintf(stderr, "cannot write '%s'\n", o.screenshotPath.c_str());
        code = 1;
    }
    user::EndRemainingTasks();
    user::StopWindowSystem();
    return code;
}

} // namespace ts::backend
