// The headless backend: no host window; input comes only from the harness.
// It runs the program until every task waits, then the script's actions one
// by one when there is a script, writes the screenshot, and returns, so one
// run gives one picture.
#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/gdi/surface_dc.h"
#include "platform/harness/script.h"
#include "platform/kernel/kernel.h"
#include "platform/user/system.h"

namespace ts::backend {

int RunHeadless(const RunOptions& o)
{
    harness::Script script;
    std::string error;
    if (!o.scriptPath.empty() && !script.Load(o.scriptPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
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
    while (!script.Done())
        if (!script.RunNext(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            code = 2;
        }
    kernel::RunUntilIdle();
    if (code == 0 && !o.screenshotPath.empty() && !gdi::WritePng(gdi::Screen(), o.screenshotPath)) {
        std::fprintf(stderr, "cannot write '%s'\n", o.screenshotPath.c_str());
        code = 1;
    }
    user::EndRemainingTasks();
    user::StopWindowSystem();
    return code;
}

} // namespace ts::backend
