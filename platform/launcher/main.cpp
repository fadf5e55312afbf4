// The launcher of one deliverable: boots a session, starts the program module
// named at build time as the first task, and runs until the last task ends.
//
//   NAME [--backend auto|headless|sdl] [--depth 24|8|4] [--screenshot FILE]
//        [--script FILE] [--dbcs on|off] [--user-root DIR] [program arguments...]
//   NAME --help | --version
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
        "          [--script FILE] [--dbcs on|off] [--user-root DIR] [arguments...]\n"
        "Try '%s --help' for more information.\n",
        self, self);
    return 2;
}

// The help text the manual page is made from.
int help()
{
    std::printf("Usage: %s [OPTION]... %s\n"
                "%s\n\n"
                "Options:\n"
                "  --backend auto|headless|sdl  where the windows appear: on the desktop (sdl),\n"
                "                               in memory only (headless), or auto: WIN.INI's\n"
                "                               [tessera] Backend=, else the desktop when there is one\n"
                "  --depth 24|8|4               the colour depth of the screen (default: WIN.INI's\n"
                "                               ScreenDepth=, else 24)\n"
                "  --screenshot FILE            write the last screen to FILE (PNG); runs headless\n"
                "                               unless --backend sdl is given\n"
                "  --script FILE                run the session script FILE against the program\n"
                "                               (one action a line; see the README)\n"
                "  --dbcs on|off                Japanese (double-byte) texts on or off (default:\n"
                "                               on in a Japanese locale)\n"
                "  --user-root DIR              the folder that is drive C: (default:\n"
                "                               $XDG_DATA_HOME/tessera/c or ~/.local/share/tessera/c)\n"
                "  --help                       show this help and exit\n"
                "  --version                    show the version and exit\n\n"
                "Files named on the command line are host paths; they reach the program as DOS\n"
                "paths over drive Z: (the host's root).\n",
        TS_LAUNCH_MODULE, TS_LAUNCH_ARGUMENTS, TS_LAUNCH_SUMMARY);
    return 0;
}

int version()
{
    std::printf("%s (Tessera) %s\n", TS_LAUNCH_MODULE, TS_VERSION);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ts::launcher::LaunchOptions launch;
    std::vector<std::string> programArgs;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return help();
    if (argc == 2 && std::string(argv[1]) == "--version") return version();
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
