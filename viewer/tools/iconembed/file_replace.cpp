#include "viewer/tools/iconembed/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace iconembed {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path)
{
    BYTE attrib = 0;
    return DosGetAttributes(path.c_str(), &attrib) == 0;
}

bool FlushHostFile(const std::string& host, int flags)
{
    int fd = ::open(host.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

HFILE CreateTemporary(std::string& path)
{
    for (int i = 0; i < 100; ++i) {
        char name[16];
        if (i == 0) {
            std::snprintf(name, sizeof name, "_C$$$__4.TMP");
        } else {
            std::snprintf(name, sizeof name, "_C$$$_%02d.TMP", i);
        }
        if (Exists(name)) continue;
        std::string full;
        if (!ts::kernel::FullDosPath(name, full)) return HFILE_ERROR;
        HFILE h = _lcreat(full.c_str(), 0);
        if (h == HFILE_ERROR) return HFILE_ERROR;
        path = full;
        return h;
    }
    return HFILE_ERROR;
}

bool ReplaceWith(const std::string& temp, const std::string& target)
{
    std::string tempHost, targetHost;
    if (!ts::kernel::DosToHostPath(temp, tempHost) || !ts::kernel::DosToHostPath(target, targetHost) ||
        !FlushHostFile(tempHost, O_RDONLY)) {
        Discard(temp);
        return false;
    }
    std::error_code ec;
    fs::perms perms = fs::status(targetHost, ec).permissions();
    if (!ec) fs::permissions(tempHost, perms, fs::perm_options::replace, ec);
    fs::rename(tempHost, targetHost, ec);
    if (ec) {
        Discard(temp);
        return false;
    }
    // The rename itself reaches the disk with the directory.
    FlushHostFile(fs::path(targetHost).parent_path().string(), O_RDONLY | O_DIRECTORY);
    return true;
}

void Discard(const std::string& temp) { DosDelete(temp.c_str()); }

} // namespace iconembed
