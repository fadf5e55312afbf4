// Committing a file to disk and replacing one file by another: what a safe
// save needs (write a complete copy, commit it, then put it in the old
// file's place in one step).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/kernel/dos_fs.h"

int DosCommitFile(HFILE h)
{
    int fd = ts::kernel::fs::HostFdOf(h);
    if (fd < 0) return 6;  // invalid handle
    return ::fsync(fd) == 0 ? 0 : ts::kernel::fs::DosErrorFromErrno(errno);
}

int DosReplaceFile(LPCSTR from, LPCSTR to)
{
    namespace fs = ts::kernel::fs;
    if (!from || !to) return DOSERR_FILE_NOT_FOUND;
    fs::DosPath pf, pt;
    if (!fs::ParseDosPath(from, pf) || !fs::ParseDosPath(to, pt)) return DOSERR_INVALID_DRIVE;
    if (pf.drive != pt.drive) return DOSERR_NOT_SAME_DEVICE;
    fs::Resolved src, dst;
    if (int e = fs::ResolveDosPath(from, src)) return e;
    if (!src.exists) return DOSERR_FILE_NOT_FOUND;
    if (int e = fs::ResolveDosPath(to, dst)) return e;
    if (pt.names.empty()) return DOSERR_ACCESS_DENIED;
    struct stat st {};
    if (::stat(src.host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return DOSERR_ACCESS_DENIED;
    std::uint64_t oldBytes = 0;
    if (dst.exists) {
        // A read-only file or a directory is never replaced, as never deleted.
        if (::stat(dst.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
            return DOSERR_ACCESS_DENIED;
        oldBytes = static_cast<std::uint64_t>(st.st_size);
        ::chmod(src.host.c_str(), st.st_mode & 07777);  // the new copy keeps the old one's permissions
    } else {
        // A new name is made as given, like a rename.
        std::string hostName;
        if (!fs::DosNameToHost(pt.names.back(), hostName)) return DOSERR_PATH_NOT_FOUND;
        std::string parent = dst.host.substr(0, dst.host.find_last_of('/'));
        dst.host = (parent.empty() ? "" : parent) + "/" + hostName;
    }
    if (::rename(src.host.c_str(), dst.host.c_str()) != 0) return fs::DosErrorFromErrno(errno);
    fs::GiveDriveBytes(pt.drive, oldBytes);
    // The new name reaches the disk with its directory.
    std::string parent = dst.host.substr(0, dst.host.find_last_of('/'));
    int dir = ::open(parent.empty() ? "/" : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

namespace ts::kernel {

int CheckReplaceable(const std::string& target)
{
    fs::DosPath parsed;
    if (!fs::ParseDosPath(target, parsed)) return DOSERR_INVALID_DRIVE;
    if (parsed.names.empty()) return DOSERR_ACCESS_DENIED; // a drive's root
    fs::Resolved r;
    if (int e = fs::ResolveDosPath(target, r)) return e;
    // A read-only folder takes no new file, whoever asks (as read-only
    // files below): the copy could not be made beside the target.
    struct stat folder {};
    const std::size_t slash = r.host.find_last_of('/');
    if (slash != std::string::npos && ::stat(r.host.substr(0, slash ? slash : 1).c_str(), &folder) == 0 &&
        (folder.st_mode & S_IWUSR) == 0)
        return DOSERR_ACCESS_DENIED;
    if (!r.exists) return 0;
    struct stat st {};
    if (::stat(r.host.c_str(), &st) != 0) return fs::DosErrorFromErrno(errno);
    // Read-only files are never replaced, as they are never deleted.
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    return 0;
}

HFILE CreateTemporaryBeside(const std::string& target, TemporaryNamer namer, std::string& temporary)
{
    fs::DosPath folder;
    if (!namer || !fs::ParseDosPath(target, folder) || folder.names.empty()) return HFILE_ERROR;
    const std::string targetName = folder.names.back();
    folder.names.pop_back();
    std::string prefix = fs::JoinDosPath(folder);
    if (prefix.back() != '\\') prefix += '\\';
    for (int attempt = 0;; ++attempt) {
        const std::string name = namer(targetName, attempt);
        if (name.empty()) return HFILE_ERROR;
        fs::Resolved r;
        if (fs::ResolveDosPath(prefix + name, r) != 0) return HFILE_ERROR;
        if (r.exists) continue;
        const int fd = fs::OpenRegularFile(r.host, O_RDWR | O_CREAT | O_EXCL, fs::NewFileMode(r.drive));
        if (fd < 0 && errno == EEXIST) continue; // made meanwhile by someone else
        if (fd < 0) return HFILE_ERROR;
        const HFILE h = fs::AdoptHostFile(fd, r.drive);
        if (h == HFILE_ERROR) {
            ::unlink(r.host.c_str());
            return HFILE_ERROR;
        }
        temporary = prefix + name;
        return h;
    }
}

int CommitReplacement(const std::string& temporary, const std::string& target)
{
    const HFILE h = _lopen(temporary.c_str(), OF_READ);
    int error = h == HFILE_ERROR ? DOSERR_FILE_NOT_FOUND : DosCommitFile(h);
    if (h != HFILE_ERROR) _lclose(h);
    if (error == 0) error = DosReplaceFile(temporary.c_str(), target.c_str());
    if (error != 0) DiscardTemporary(temporary);
    return error;
}

void DiscardTemporary(const std::string& temporary) { DosDelete(temporary.c_str()); }

} // namespace ts::kernel
