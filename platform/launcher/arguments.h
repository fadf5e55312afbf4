// The launcher's command line, shared by every deliverable's launcher.
#pragma once

#include <string>
#include <vector>

namespace ts::launcher {

struct LaunchOptions {
    std::string backend = "auto"; // auto: [tessera] Backend= of WIN.INI, then the display
    int depth = 0; // 0: the setting in WIN.INI (24 without one)
    std::string screenshot;
    std::string script; // a session script to run against the program
    std::string userRoot;
    int dbcs = -1;
};

// Splits the launcher's own options from the program's arguments; false on
// a malformed option.
bool ParseLaunchArguments(int argc, char** argv, LaunchOptions& options, std::vector<std::string>& programArgs);
// "MODULE arg arg": host paths become DOS paths, arguments with spaces are
// quoted.
std::string BuildProgramCommandLine(const std::string& module, const std::vector<std::string>& args);
// True for the programs' own slash options ("/C", "/X100", "/1,2,3,4").
bool LooksLikeProgramOption(const std::string& arg);

} // namespace ts::launcher
