#include "platform/kernel/host_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"

extern char** environ;

namespace ts::kernel {

namespace {

std::string fileNameOf(const std::string& program)
{
    std::size_t cut = program.find_last_of("\\/:");
    return cut == std::string::npos ? program : program.substr(cut + 1);
}

std::string hostProgramFor(const std::string& name)
{
    char value[512];
    GetPrivateProfileString("programs", name.c_str(), "", value, sizeof value, "TESSERA.INI");
    if (value[0]) return value;
    if (ts::text::EqualNoCase(name, "mplayer.exe") || ts::text::EqualNoCase(name, "mplayer")) return "xdg-open";
    return "";
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

} // namespace

UINT StartHostProgram(const std::string& program, const std::string& args, bool reallyStart)
{
    std::vector<std::string> argv = words(hostProgramFor(fileNameOf(program)));
    if (argv.empty()) return 2;
    // The old program's own options come first; the rest names files. A
    // path with blanks arrives split, so try the whole rest as one name first.
    std::vector<std::string> names;
    for (const std::string& a : words(args))
        if (a[0] != '/') names.push_back(a);
    std::string whole, host;
    for (const std::string& n : names) whole += (whole.empty() ? "" : " ") + n;
    if (names.size() > 1 && DosToHostPath(whole, host) && access(host.c_str(), F_OK) == 0) {
        argv.push_back(host);
    } else {
        for (const std::string& n : names)
            if (DosToHostPath(n, host)) argv.push_back(host);
    }
    if (!reallyStart) return 33;
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) return 2;
    // The session does not wait for it; reap it when it ends.
    waitpid(pid, nullptr, WNOHANG);
    return 33;
}

} // namespace ts::kernel
