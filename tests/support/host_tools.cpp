/*
 * Runs command lines through the host's shell, for their exit status or their output.
 */
#include "tests/support/host_tools.h"

#include <cstdio>
#include <cstdlib>

namespace tstest {

// The name is put between single quotes, so it must contain none itself.
bool HaveTool(const std::string& name) { return RunQuiet("command -v '" + name + "'"); }

bool RunQuiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string CommandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

} // namespace tstest
