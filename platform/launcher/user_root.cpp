#include "platform/launcher/user_root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ts::launcher {

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p with owner-only folders; folders that exist keep their modes.
bool MakeDirectories(const std::string& path)
{
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const std::string prefix = path.substr(0, i);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return IsDirectory(path);
}

} // namespace

std::string ExecutableDirectory()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = 0;
    const std::string path(buffer);
    return path.substr(0, path.find_last_of('/'));
}

std::string DefaultUserRoot()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/tessera/c";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tessera/c";
    // No home: a folder of this user's own under /tmp, never a shared one.
    return "/tmp/tessera-" + std::to_string(::getuid()) + "/c";
}

bool PrepareUserRoot(const std::string& root)
{
    if (root.empty() || !MakeDirectories(root + "/WINDOWS")) return false;
    // A folder someone else made (a guessed name under /tmp) is not ours to
    // keep settings in.
    struct stat st {};
    return ::stat(root.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

} // namespace ts::launcher
