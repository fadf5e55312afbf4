// A launcher for the backend tests: runs a program module of the build's
// program directory on the chosen backend.
//   run_program [--backend B] [--depth D] [--screenshot FILE] [--user-root DIR]
//               PROGRAM [ARGS...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"

// Turns the arguments into run options and a command line, starts a kernel session on a user root,
// lets the backend run the program and returns the backend's code. Bad usage gives 2 and a session
// that does not start gives 1. The session must be up before Run and is ended before the root is
// removed.
int main(int argc, char** argv)
{
    ts::backend::RunOptions run;
    std::string userRoot;
    int i = 1;
    // Options are pairs, hence the step of two; with "--depth 8 userdemo" the loop stops at i = 3,
    // and what follows belongs to the program.
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        std::string opt = argv[i];
        if (opt == "--backend") run.backend = argv[i + 1];
        else if (opt == "--depth") run.depth = std::atoi(argv[i + 1]);
        else if (opt == "--screenshot") run.screenshotPath = argv[i + 1];
        else if (opt == "--user-root") userRoot = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: run_program [--backend B] [--depth D] [--screenshot FILE] PROGRAM [ARGS...]\n");
        return 2;
    }
    for (; i < argc; ++i) run.commandLine += (run.commandLine.empty() ? "" : " ") + std::string(argv[i]);
    // Only a root made here is deleted at the end; one given by the caller keeps its files.
    bool ownRoot = userRoot.empty();
    std::string root = ownRoot ? (std::filesystem::temp_directory_path() / ("tsrun-" + std::to_string(getpid()))).string()
                               : userRoot;
    std::filesystem::create_directories(root + "/WINDOWS");
    ts::kernel::SessionOptions session;
    session.programDir = TS_PROGRAM_DIR;
    session.moduleDirs = {TS_TEST_PROGRAM_DIR};
    session.userRoot = root;
    session.virtualClock = ts::backend::ResolveBackend(run.backend) == "headless";
    session.dbcs = 1;
    if (!ts::kernel::StartSession(session)) return 1;
    int code = ts::backend::Run(run);
    ts::kernel::EndSession();
    // With an error code remove_all does not throw on a file system error, so failed cleaning
    // leaves the exit code alone.
    std::error_code ec;
    if (ownRoot) std::filesystem::remove_all(root, ec);
    return code;
}
