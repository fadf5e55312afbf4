// The launcher's argument handling.
#include "platform/launcher/arguments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/file.h"

namespace ts::launcher {

namespace {

bool hostPathExists(const std::string& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0;
}

// Joins without normalising, so "../a" keeps its dots. If the working directory can't be read, the
// path comes back still relative.
std::string absoluteHostPath(const std::string& p)
{
    if (!p.empty() && p[0] == '/') return p;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    return std::string(cwd) + "/" + p;
}

// A file that does not exist yet still converts when its directory exists
// and the argument is plainly a path.
bool isHostPathArgument(const std::string& arg)
{
    // The option test comes first, so "/p" stays an option even when the host has a file of that
    // name.
    if (arg.empty() || LooksLikeProgramOption(arg)) return false;
    if (hostPathExists(arg)) return true;
    std::size_t slash = arg.find_last_of('/');
    if (slash == std::string::npos) return false;
    // For "/new.txt" the slash is at 0 and the cut would leave an empty string, which stat
    // rejects; the root is named instead.
    std::string dir = slash == 0 ? "/" : arg.substr(0, slash);
    return hostPathExists(dir);
}

} // namespace

// A letter counts only right after the slash; digits, commas and dashes may stand anywhere after
// it. "/p,10" passes, while "/tmp" fails at the "m" and can still be taken as a path.
bool LooksLikeProgramOption(const std::string& arg)
{
    if (arg.size() < 2 || arg[0] != '/') return false;
    for (std::size_t i = 1; i < arg.size(); ++i) {
        char c = arg[i];
        bool ok = (i == 1 && std::isalpha(static_cast<unsigned char>(c))) ||
            std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// On false, `o` and `programArgs` keep whatever was parsed before the bad argument.
bool ParseLaunchArguments(int argc, char** argv, LaunchOptions& o, std::vector<std::string>& programArgs)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances the loop's own `i`, so the value is consumed even if it looks like an option
        // itself.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--backend") {
            if (!value(o.backend) || (o.backend != "auto" && o.backend != "headless" && o.backend != "sdl"))
                return false;
        } else if (a == "--depth") {
            if (!value(v)) return false;
            // Text that is not a number gives 0, which the next check rejects.
            o.depth = std::atoi(v.c_str());
            if (o.depth != 24 && o.depth != 8 && o.depth != 4) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
            // Order matters: a later --backend still overrides this, and an earlier sdl is kept.
            if (o.backend == "auto") o.backend = "headless";
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--user-root") {
            if (!value(o.userRoot)) return false;
        } else if (a == "--dbcs") {
            if (!value(v) || (v != "on" && v != "off")) return false;
            o.dbcs = v == "on" ? 1 : 0;
        } else if (a == "--") {
            for (++i; i < argc; ++i) programArgs.push_back(argv[i]);
        } else {
            // Unknown options are not errors here; they go to the program in their original order.
            programArgs.push_back(a);
        }
    }
    return true;
}

std::string BuildProgramCommandLine(const std::string& module, const std::vector<std::string>& args)
{
    std::string cmd = module;
    for (const std::string& a : args) {
        std::string arg = a;
        std::string dos;
        // When the conversion fails, the argument is passed on as typed.
        if (isHostPathArgument(a) && ts::kernel::HostToDosPath(absoluteHostPath(a), dos)) arg = dos;
        cmd += ' ';
        // Quoted after conversion, since the DOS path decides whether there is a space to protect.
        cmd += arg.find(' ') == std::string::npos ? arg : "\"" + arg + "\"";
    }
    return cmd;
}

} // namespace ts::launcher
