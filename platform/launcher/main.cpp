// The launcher of one deliverable: boots a session, starts the program module
// named at build time as the first task, and runs until the last task ends.
//
//   NAME [--backend auto|headless|sdl] [--depth 24|8|4] [--screenshot FILE]
//        [--script FILE] [--dbcs on|off] [--user-root DIR] [program arguments...]
//
// Program arguments that name host files or directories become DOS paths over
// the drive map (Z: is the host root). An argument that looks like one of the
// programs' own options ("/C", "/X100") is passed as it stands.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/launcher/arguments.h"
#include "platform/launcher/user_root.h"

namespace {

int usage(const char* self)
{
    std::fprintf(stderr,
        "usage: %s [--backend auto|headless|sdl] [--depth 24|8|4] [--screenshot FILE]\n"
        "          [--script FILE] [--dbcs on|off] [--user-root DIR] [arguments...]\n",
        self);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    ts::launcher::LaunchOptions launch;
    std::vector<std::string> programArgs;
    if (!ts::launcher::ParseLaunchArguments(argc, argv, launch, programArgs)) return usage(argv[0]);

    ts::kernel::SessionOptions session;
    session.programDir = ts::launcher::ExecutableDirectory();
    session.userRoot = launch.userRoot.empty() ? ts::launcher::DefaultUserRoot() : launch.userRoot;
    if (!ts::launcher::PrepareUserRoot(session.userRoot)) {
        std::fprintf(stderr, "%s: cannot make the user folder %s\n", argv[0], session.userRoot.c_str());
        return 1;
    }
    // The backend decides the clock, so WIN.INI is read before the session
    // starts: the command line wins, then [tessera] Backend=, then the display.
    ts::kernel::MapDrive('C', session.userRoot);
    const std::string backend = ts::backend::ResolveBackend(launch.backend);
    session.virtualClock = backend != "sdl";
    session.hostPrograms = !session.virtualClock;
    session.dbcs = launch.dbcs;
    if (!ts::kernel::StartSession(session)) return 1;

    ts::backend::RunOptions run;
    run.backend = backend;
    run.depth = launch.depth;
    run.screenshotPath = launch.screenshot;
    run.scriptPath = launch.script;
    run.commandLine = ts::launcher::BuildProgramCommandLine(TS_LAUNCH_MODULE, programArgs);
    const int code = ts::backend::Run(run);
    ts::kernel::EndSession();
    return code;
}
