// File handles over host descriptors: _lopen and friends, OpenFile.
//
// Writes honour a drive's free-space override: the bytes a write would add
// to the file are taken from the drive's free bytes, and when too few are
// left the write stops short and returns what it wrote, as a full disk does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/kernel/dos_fs.h"
#include "platform/kernel/handle_table.h"

namespace ts::kernel {
namespace {

// Gives programs small integer handles that stand for host descriptors, each stored with the drive
// letter whose free bytes its writes consume. A path is resolved first, then OpenExisting or
// CreateFile yields a descriptor through OpenRegularFile, and AddFile puts it in the shared table.
// Reads, writes and seeks look the handle up again on each call and rely on the descriptor's own
// file position. Writes reserve their growth from the drive before touching the disk and return
// what they did not need. The table's lock covers table access alone, not the host I/O.
struct HostFile {
    int fd = -1;
    char drive = 0;
};

// DOS hands out 5 and up (0-4 are the standard devices).
constexpr std::uint16_t kFirstHandle = 5;
// Larger values would turn negative in a signed 16-bit handle, and Lookup and _lclose take
// negative handles as invalid.
constexpr std::uint16_t kLastHandle = 0x7FFF;

struct FileTable {
    std::mutex lock;
    HandleTable<HostFile> files{kFirstHandle};
};

FileTable& Files()
{
    static FileTable table;
    return table;
}

// Takes ownership of fd: it is closed here when no handle can be given, so callers must not close
// it again after a failure.
HFILE AddFile(int fd, char drive)
{
    auto& t = Files();
    std::lock_guard guard(t.lock);
    const std::uint16_t h = t.files.add(std::make_unique<HostFile>(HostFile{fd, drive}));
    // The table starts at 5, so 0 can only mean that it is full. A handle past the limit was
    // really added and has to be taken out again.
    if (h == 0 || h > kLastHandle) {
        if (h != 0) t.files.remove(h);
        ::close(fd);
        return HFILE_ERROR;
    }
    return static_cast<HFILE>(h);
}

bool Lookup(HFILE h, HostFile& out)
{
    if (h < 0) return false;
    auto& t = Files();
    std::lock_guard guard(t.lock);
    const HostFile* f = t.files.get(static_cast<std::uint16_t>(h));
    if (!f) return false;
    // Copied out so that the lock need not be held during the read or write that follows.
    out = *f;
    return true;
}

// Judges by the owner's write bit rather than by trying to open, because a process running as root
// could open the file for writing anyway.
bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// DOS error of a failed fs::OpenRegularFile.
int OpenError(int fd) { return fd == fs::kNotRegularFile ? DOSERR_ACCESS_DENIED : fs::DosErrorFromErrno(errno); }

// Opens an existing file; 0 or a DOS error. Only regular files open: a
// FIFO or a device would wait or never end.
int OpenExisting(const fs::Resolved& r, int mode, int& fd)
{
    if (!r.exists) return DOSERR_FILE_NOT_FOUND;
    struct stat st {};
    if (::stat(r.host.c_str(), &st) != 0) return fs::DosErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode)) return DOSERR_ACCESS_DENIED;
    // The low two bits hold the access mode; the share bits above them are ignored here. The value
    // 3 names no mode and is refused below.
    const int access = mode & 3;
    if (access > OF_READWRITE) return DOSERR_ACCESS_DENIED;
    if (access != OF_READ && IsReadOnly(st)) return DOSERR_ACCESS_DENIED;
    const int flags = access == OF_READ ? O_RDONLY : access == OF_WRITE ? O_WRONLY : O_RDWR;
    fd = fs::OpenRegularFile(r.host, flags);
    return fd < 0 ? OpenError(fd) : 0;
}

// Creates or truncates; 0 or a DOS error. The freed bytes of a truncated
// file go back to the drive.
int CreateFile(const fs::Resolved& r, int access, bool readOnly, int& fd)
{
    struct stat st {};
    std::uint64_t oldSize = 0;
    // A failed stat is taken to mean there is no file yet; the open below then creates it or
    // reports the real error.
    if (::stat(r.host.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || IsReadOnly(st)) return DOSERR_ACCESS_DENIED;
        // Must be read before the open, since O_TRUNC discards the old length.
        oldSize = static_cast<std::uint64_t>(st.st_size);
    }
    const int flags = access == OF_WRITE ? O_WRONLY : O_RDWR;
    fd = fs::OpenRegularFile(r.host, flags | O_CREAT | O_TRUNC, fs::NewFileMode(r.drive, readOnly));
    if (fd < 0) return OpenError(fd);
    // Done only after the open succeeded, because a failed one frees nothing.
    fs::GiveDriveBytes(r.drive, oldSize);
    return 0;
}

// Writes `bytes`, stopping short when the drive runs out of room. Returns
// the bytes written, or -1 when nothing could be written for another reason.
std::int64_t WriteChecked(const HostFile& f, const void* buffer, std::uint64_t bytes)
{
    struct stat st {};
    const off_t pos = ::lseek(f.fd, 0, SEEK_CUR);
    if (pos < 0 || ::fstat(f.fd, &st) != 0) return -1;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const auto end = static_cast<std::uint64_t>(pos) + bytes;
    // Only bytes past the present end cost space. With size 100, position 90 and 30 bytes to
    // write, end is 120 and growth is 20; overwriting inside the file costs nothing.
    const std::uint64_t growth = end > size ? end - size : 0;
    // Reserved before writing, in one locked step, so two writers on the same drive cannot both
    // count on the same free bytes.
    const std::uint64_t granted = fs::TakeDriveBytes(f.drive, growth);
    std::uint64_t allowed = bytes;
    if (granted < growth) {
        const std::uint64_t missing = growth - granted;
        // Continuing the example, if 5 of the 20 bytes are granted, 15 are missing and 15 of the
        // 30 may be written: 10 over old data and 5 new.
        allowed = missing < bytes ? bytes - missing : 0;
    }
    std::uint64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < allowed) {
        const ssize_t n = ::write(f.fd, p + done, allowed - done);
        // A signal interrupted the call before anything was written, so the same piece is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full host disk counts as a short write, not an error. An error after some bytes
            // went out is also reported as a short count, so the caller learns how much was
            // stored.
            if (done == 0 && n < 0 && errno != ENOSPC) {
                fs::GiveDriveBytes(f.drive, granted);
                return -1;
            }
            break;
        }
        done += static_cast<std::uint64_t>(n);
    }
    // Hand back what was granted but not used.
    const std::uint64_t newEnd = static_cast<std::uint64_t>(pos) + done;
    const std::uint64_t used = newEnd > size ? newEnd - size : 0;
    // If the example write stops at position 102, 2 bytes were used and the other 3 of the 5
    // granted go back.
    if (granted > used) fs::GiveDriveBytes(f.drive, granted - used);
    return static_cast<std::int64_t>(done);
}

// Repeats short reads until the buffer is full or the file ends, so a count below bytes normally
// means end of file. An error after some data returns that data's count; -1 means none was read.
std::int64_t ReadAll(const HostFile& f, void* buffer, std::uint64_t bytes)
{
    std::uint64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < bytes) {
        const ssize_t n = ::read(f.fd, p + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? static_cast<std::int64_t>(done) : -1;
        if (n == 0) break;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

// A write of no bytes sets the file's end at the current position.
bool TruncateHere(const HostFile& f)
{
    struct stat st {};
    const off_t pos = ::lseek(f.fd, 0, SEEK_CUR);
    if (pos < 0 || ::fstat(f.fd, &st) != 0) return false;
    // With size 100, position 150 needs 50 more bytes from the drive, while position 40 returns 60
    // to it.
    if (pos > st.st_size) {
        const auto growth = static_cast<std::uint64_t>(pos - st.st_size);
        if (fs::TakeDriveBytes(f.drive, growth) < growth) return false;
    } else {
        fs::GiveDriveBytes(f.drive, static_cast<std::uint64_t>(st.st_size - pos));
    }
    return ::ftruncate(f.fd, pos) == 0;
}

void FillOfstruct(OFSTRUCT* of, const std::string& fullPath, char drive, int error)
{
    if (!of) return;
    of->cBytes = sizeof(OFSTRUCT);
    fs::DriveInfo info;
    // An unknown drive, such as the 0 OpenFile passes for an unparsable path, gives 0.
    of->fFixedDisk = fs::GetDrive(drive, info) && info.type != DRIVE_REMOVABLE ? 1 : 0;
    of->nErrCode = static_cast<UINT>(error);
    std::memset(of->reserved, 0, sizeof(of->reserved));
    fs::CopyOut(fullPath, of->szPathName, sizeof(of->szPathName));
}

} // namespace

namespace fs {

// Returns a descriptor, kNotRegularFile, or -1 with errno set. The mode matters only when flags
// include O_CREAT.
int OpenRegularFile(const std::string& host, int flags, unsigned mode)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no partner at the other end. It is
    // cleared once the file proves regular.
    const int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return errno == ENXIO ? kNotRegularFile : -1; // ENXIO: a FIFO without a reader
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    // Checked on the open descriptor, so the answer holds even if the name was changed after the
    // caller's own stat.
    if (!known || !S_ISREG(st.st_mode)) {
        // close may overwrite errno, which OpenError reads afterwards.
        const int err = errno;
        ::close(fd);
        errno = err;
        return known ? kNotRegularFile : -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

HFILE AdoptHostFile(int fd, char drive) { return AddFile(fd, drive); }

// The table keeps ownership: callers may use the descriptor but must not close it.
int HostFdOf(HFILE h, char* drive)
{
    HostFile f;
    if (!Lookup(h, f)) return -1;
    if (drive) *drive = f.drive;
    return f.fd;
}

} // namespace fs
} // namespace ts::kernel

using namespace ts::kernel;

HFILE _lopen(LPCSTR path, int mode)
{
    if (!path) return HFILE_ERROR;
    fs::Resolved r;
    if (fs::ResolveDosPath(path, r) != 0) return HFILE_ERROR;
    int fd = -1;
    if (OpenExisting(r, mode, fd) != 0) return HFILE_ERROR;
    return AddFile(fd, r.drive);
}

HFILE _lcreat(LPCSTR path, int attribute)
{
    if (!path) return HFILE_ERROR;
    fs::Resolved r;
    if (fs::ResolveDosPath(path, r) != 0) return HFILE_ERROR;
    int fd = -1;
    if (CreateFile(r, OF_READWRITE, (attribute & FA_RDONLY) != 0, fd) != 0) return HFILE_ERROR;
    return AddFile(fd, r.drive);
}

UINT _lread(HFILE h, void FAR* buffer, UINT bytes)
{
    HostFile f;
    if (!Lookup(h, f) || (!buffer && bytes)) return 0xFFFF;
    const std::int64_t n = ReadAll(f, buffer, bytes);
    return n < 0 ? 0xFFFF : static_cast<UINT>(n);
}

UINT _lwrite(HFILE h, const void FAR* buffer, UINT bytes)
{
    HostFile f;
    if (!Lookup(h, f)) return 0xFFFF;
    // Tested before the buffer, so a null buffer is allowed when the call only sets the file's
    // end.
    if (bytes == 0) return TruncateHere(f) ? 0 : 0xFFFF;
    if (!buffer) return 0xFFFF;
    const std::int64_t n = WriteChecked(f, buffer, bytes);
    return n < 0 ? 0xFFFF : static_cast<UINT>(n);
}

LONG _hread(HFILE h, void FAR* buffer, LONG bytes)
{
    HostFile f;
    // A null buffer is accepted only for a read of zero bytes, which returns 0.
    if (!Lookup(h, f) || bytes < 0 || (!buffer && bytes)) return -1;
    return static_cast<LONG>(ReadAll(f, buffer, static_cast<std::uint64_t>(bytes)));
}

LONG _hwrite(HFILE h, const void FAR* buffer, LONG bytes)
{
    HostFile f;
    if (!Lookup(h, f) || bytes < 0) return -1;
    if (bytes == 0) return TruncateHere(f) ? 0 : -1;
    if (!buffer) return -1;
    return static_cast<LONG>(WriteChecked(f, buffer, static_cast<std::uint64_t>(bytes)));
}

LONG _llseek(HFILE h, LONG offset, int origin)
{
    HostFile f;
    if (!Lookup(h, f)) return -1;
    int whence;
    switch (origin) {
    case SEEK_BEGIN: whence = SEEK_SET; break;
    case SEEK_CURRENT: whence = SEEK_CUR; break;
    case SEEK_END_: whence = SEEK_END; break;
    default: return -1;
    }
    const off_t pos = ::lseek(f.fd, offset, whence);
    // The position has to fit a signed 32-bit result, so 0x7FFFFFFF is the largest one reported.
    if (pos < 0 || pos > 0x7FFFFFFF) return -1;
    return static_cast<LONG>(pos);
}

HFILE _lclose(HFILE h)
{
    if (h < 0) return HFILE_ERROR;
    std::unique_ptr<HostFile> f;
    {
        auto& t = Files();
        std::lock_guard guard(t.lock);
        // Removing the entry under the lock lets only one of two simultaneous closes obtain it;
        // the other gets null and fails. The number becomes free for the next open even if the
        // close below reports an error.
        f = t.files.remove(static_cast<std::uint16_t>(h));
    }
    if (!f) return HFILE_ERROR;
    return ::close(f->fd) == 0 ? 0 : HFILE_ERROR;
}

HFILE OpenFile(LPCSTR path, OFSTRUCT FAR* of, UINT style)
{
    std::string given;
    if (style & OF_REOPEN) {
        if (!of) return HFILE_ERROR;
        // The length is bounded because the caller's structure may hold a name without a
        // terminating zero.
        given.assign(of->szPathName, ::strnlen(of->szPathName, sizeof(of->szPathName)));
    } else if (path) {
        given = path;
    }
    fs::DosPath parsed;
    if (!fs::ParseDosPath(given, parsed)) {
        FillOfstruct(of, given, 0, DOSERR_INVALID_DRIVE);
        return HFILE_ERROR;
    }
    const std::string full = fs::JoinDosPath(parsed);
    // Parsing alone returns before the path is resolved, so the file need not exist.
    if (style & OF_PARSE) {
        FillOfstruct(of, full, parsed.drive, 0);
        return 0;
    }
    fs::Resolved r;
    int error = fs::ResolveDosPath(full, r);
    // Prefers the path as resolved; when resolving failed, the joined form of the given path is
    // reported instead.
    const std::string shown = error == 0 ? fs::JoinDosPath(r.dos) : full;
    int fd = -1;
    if (error == 0) {
        if (style & OF_DELETE) {
            error = DosDelete(full.c_str());
            FillOfstruct(of, shown, r.drive, error);
            // Success is 1 here, not a handle; no file is left open.
            return error ? HFILE_ERROR : 1;
        }
        if (style & OF_CREATE) {
            // Any access value other than plain write creates the file read-write, so OF_READ with
            // OF_CREATE still gives a writable handle.
            error = CreateFile(r, (style & 3) == OF_WRITE ? OF_WRITE : OF_READWRITE, false, fd);
        } else {
            error = OpenExisting(r, style, fd);
        }
    }
    FillOfstruct(of, shown, parsed.drive, error);
    if (error) return HFILE_ERROR;
    // An existence test really opens the file, or creates it when OF_CREATE is also set, then
    // closes it. The 1 returned is not a handle.
    if (style & OF_EXIST) {
        ::close(fd);
        return 1;
    }
    return AddFile(fd, r.drive);
}
