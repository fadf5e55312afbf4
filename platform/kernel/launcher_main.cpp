// The launcher of one deliverable: boots a session, starts the program module
// named at build time as the first task, and runs until the last task ends.
//
//   NAME [--backend auto|headless|sdl] [--depth 24|8|4] [--screenshot FILE]
//        [--dbcs on|off] [--user-root DIR] [program arguments...]
//
// Program arguments that name host files or directories become DOS paths over
// the drive map (Z: is the host root). An argument that looks like one of the
// programs' own options ("/C", "/X100") is passed as it stands.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/launcher_args.h"

#if __has_include("platform/backend/backend.h") && defined(TS_HAVE_BACKEND)
#include "platform/backend/backend.h"
#endif

namespace {

std::string executableDir()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = 0;
    std::string path(buffer);
    return path.substr(0, path.find_last_of('/'));
}

std::string defaultUserRoot()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/tessera/c";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tessera/c";
    return "/tmp/tessera-c";
}

void makeDirectories(const std::string& path)
{
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

int usage(const char* self)
{
    std::fprintf(stderr,
                 "usage: %s [--backend auto|headless|sdl] [--depth 24|8|4] [--screenshot FILE]\n"
                 "          [--dbcs on|off] [--user-root DIR] [arguments...]\n",
                 self);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    ts::kernel::LaunchOptions launch;
    std::vector<std::string> programArgs;
    if (!ts::kernel::ParseLaunchArguments(argc, argv, launch, programArgs)) return usage(argv[0]);

    if (launch.backend == "auto") {
        const char* x = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        launch.backend = (x && *x) || (w && *w) ? "sdl" : "headless";
    }
    ts::kernel::SessionOptions session;
    session.programDir = executableDir();
    session.userRoot = launch.userRoot.empty() ? defaultUserRoot() : launch.userRoot;
    session.virtualClock = launch.backend == "headless";
    session.hostPrograms = !session.virtualClock;
    session.dbcs = launch.dbcs;
    makeDirectories(session.userRoot + "/WINDOWS");
    if (!ts::kernel::StartSession(session)) return 1;

    std::string cmdLine = ts::kernel::BuildProgramCommandLine(TS_LAUNCH_MODULE, programArgs);
#if __has_include("platform/backend/backend.h") && defined(TS_HAVE_BACKEND)
    ts::backend::RunOptions run;
    run.backend = launch.backend;
    run.depth = launch.depth;
    run.screenshotPath = launch.screenshot;
    run.commandLine = cmdLine;
    int code = ts::backend::Run(run);
#else
    int code = ts::kernel::RunKernelOnly(cmdLine);
#endif
    ts::kernel::EndSession();
    return code;
}
