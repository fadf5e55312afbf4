// The DOS calls over the drive map: directory searches from a sorted
// snapshot, delete, rename, directories, file times and attributes, free
// space, the current drive and directory of the task, drive types.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/dos_fs.h"
#include "platform/kernel/task_state.h"

namespace ts::kernel {
namespace {

// Returned by the two file time calls when a handle has no host descriptor, and by the reading one
// also when fstat fails.
constexpr int kInvalidHandle = 6;
constexpr int kRemoveCurrentDir = 16;

// --- Wildcards: "*" any run, "?" one character (a double-byte character
// counts as one), without regard to case. As in DOS, "X.*" also matches "X"
// and "X." matches names without an extension.
std::vector<std::uint16_t> Units(std::string_view s)
{
    // Both sides of a match pass through here, so folding to upper case once makes the later
    // comparison a plain equality test. A double-byte character becomes one unit of lead << 8 |
    // trail, which can never equal '*' or '?'. A lead byte that ends the string has no partner and
    // stays a unit of its own.
    const std::string upper = ts::text::Upper(s);
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto b = static_cast<unsigned char>(upper[i]);
        if (ts::text::IsLeadByte(b) && i + 1 < upper.size()) {
            units.push_back(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(upper[++i])));
        } else {
            units.push_back(b);
        }
    }
    return units;
}

bool Glob(const std::vector<std::uint16_t>& p, const std::vector<std::uint16_t>& n)
{
    // Greedy matching that remembers only the latest star: starP is its place in the pattern,
    // starN where the text it covers currently ends. On a mismatch the star swallows one more unit
    // and matching resumes just after it. For "A*B" against "AXBXB" the star first takes "X",
    // finds B, then sees the name go on, so it grows to "XBX" and the last B matches. Without an
    // earlier star a mismatch is final.
    std::size_t pi = 0, ni = 0, starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The name is used up here; only trailing stars may remain in the pattern, since they match an
    // empty run.
    return pi == p.size();
}

bool MatchName(std::string_view pattern, std::string_view name)
{
    if (Glob(Units(pattern), Units(name))) return true;
    // "." and ".." count as names without an extension, so the DOS rules below still apply to
    // them.
    const bool nameHasDot = name.find('.') != std::string_view::npos && name != "." && name != "..";
    if (nameHasDot) return false;
    // "*.*" fails against "README" in the plain match because of the dot; cut to "*" it matches.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return Glob(Units(pattern.substr(0, pattern.size() - 2)), Units(name));
    // ".." is kept out because cutting its last dot would leave ".", which would then match the
    // current directory entry.
    if (pattern.size() >= 2 && pattern.back() == '.' && pattern != "..")
        return Glob(Units(pattern.substr(0, pattern.size() - 1)), Units(name));
    return false;
}

// --- File facts as DOS shows them.
void PackTime(std::time_t t, WORD& date, WORD& time)
{
    std::tm tm {};
    // The year field counts from 1980 in seven bits, so it holds 1980 to 2107. Earlier times, and
    // those localtime_r cannot convert, become the first day; later ones are pinned to 2107-12-31
    // 23:59:58.
    if (!::localtime_r(&t, &tm) || tm.tm_year < 80) {
        date = (1 << 5) | 1;  // 1980-01-01
        time = 0;
        return;
    }
    if (tm.tm_year > 80 + 127) {
        date = static_cast<WORD>((127 << 9) | (12 << 5) | 31);
        time = static_cast<WORD>((23 << 11) | (59 << 5) | 29);
        return;
    }
    // Date is year-1980, month, day in 7, 4 and 5 bits; time is hour, minute, second/2 in 5, 6 and
    // 5 bits. 1995-03-10 gives 15<<9 | 3<<5 | 10 = 7786, and 14:30:20 gives 14<<11 | 30<<5 | 10 =
    // 29642. An odd second is rounded down.
    date = static_cast<WORD>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    time = static_cast<WORD>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// Returns false for anything but a regular file or directory. The callers differ: ListDirectory
// leaves such an entry out, while DosGetAttributes reports it as FA_SYSTEM.
bool Attributes(const struct stat& st, std::string_view dosName, BYTE& attrib)
{
    if (S_ISDIR(st.st_mode)) {
        attrib = FA_DIREC;
    } else if (S_ISREG(st.st_mode)) {
        attrib = FA_ARCH;
    } else {
        return false;
    }
    if ((st.st_mode & S_IWUSR) == 0) attrib |= FA_RDONLY;
    // A leading dot marks a host file as hidden, but the entries "." and ".." must not be.
    if (dosName.size() > 1 && dosName.front() == '.' && dosName != "..") attrib |= FA_HIDDEN;
    return true;
}

struct Entry {
    std::string name;
    std::string sortKey;  // the name in upper case
    BYTE attrib = 0;
    WORD date = 0, time = 0;
    DWORD size = 0;
};

Entry MakeEntry(const std::string& dosName, const struct stat& st, BYTE attrib)
{
    Entry e;
    e.name = dosName;
    e.sortKey = ts::text::Upper(dosName);
    e.attrib = attrib;
    PackTime(st.st_mtime, e.date, e.time);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The size field has 32 bits, so a file of 4 GiB or more shows as 0xFFFFFFFF rather than
    // wrapping to a small number.
    e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<DWORD>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
    return e;
}

// Hidden, system and directory entries only when asked for; others always.
bool Wanted(BYTE entryAttrib, BYTE asked)
{
    // The read-only and archive bits are masked away first, so they never keep an entry out of a
    // listing.
    const BYTE special = entryAttrib & (FA_HIDDEN | FA_SYSTEM | FA_DIREC);
    return (special & ~asked) == 0;
}

// --- Search snapshots, kept by the kernel so a stale or garbage `search`
// pointer in a caller's record is recognised rather than followed.
struct Snapshot {
    std::vector<Entry> entries;
    // Index of the entry the next DosFindNext returns. While a snapshot is in `live` this stays
    // below entries.size(), because a search is stored only with entries left and erased when the
    // last one is handed out.
    std::size_t next = 0;
};

struct Searches {
    std::mutex lock;
    // Keyed by the snapshot's own address, which is also what DOSFIND::search holds. A lookup
    // compares the pointer without following it.
    std::unordered_map<void*, std::unique_ptr<Snapshot>> live;
};

Searches& AllSearches()
{
    static Searches s;
    return s;
}

void Release(DOSFIND* find)
{
    // Takes the non-recursive lock itself, so it must not be called with the lock held; that is
    // why DosFindNext ends a search inline. An unknown or null pointer erases nothing.
    auto& s = AllSearches();
    std::lock_guard guard(s.lock);
    s.live.erase(find->search);
    find->search = nullptr;
}

void Fill(DOSFIND* find, const Entry& e)
{
    // Leaves `search` alone, as its value depends on whether entries remain, which only the caller
    // knows.
    find->attrib = e.attrib;
    find->date = e.date;
    find->time = e.time;
    find->size = e.size;
    fs::CopyOut(e.name, find->name, sizeof(find->name));
    fs::CopyOut(e.name, find->longName, sizeof(find->longName));
}

bool SortedBefore(const Entry& a, const Entry& b)
{
    // Names that differ only in case have equal keys; the second comparison gives them a fixed
    // order, which std::sort would not.
    return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.name < b.name;
}

// Lists the host directory `dir` into entries matching `pattern`.
std::vector<Entry> ListDirectory(const std::string& dir, bool atRoot, std::string_view pattern, BYTE asked)
{
    std::vector<Entry> dots, entries;
    struct stat st {};
    // The dot entries are made by hand so that they come first, ahead of the sorted names. The
    // root of a drive has none, whatever the host directory holds.
    if (!atRoot && (asked & FA_DIREC)) {
        for (const char* dot : {".", ".."}) {
            if (MatchName(pattern, dot) && ::stat((dir + "/" + dot).c_str(), &st) == 0)
                dots.push_back(MakeEntry(dot, st, FA_DIREC));
        }
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return dots;
    const std::string prefix = dir == "/" ? dir : dir + "/";
    while (dirent* de = ::readdir(d)) {
        std::string dosName;
        if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
        if (!fs::HostNameToDos(de->d_name, dosName) || !MatchName(pattern, dosName)) continue;
        BYTE attrib = 0;
        // stat follows symbolic links, so a link is listed as its target and a dangling one is
        // dropped.
        if (::stat((prefix + de->d_name).c_str(), &st) != 0 || !Attributes(st, dosName, attrib)) continue;
        if (Wanted(attrib, asked)) entries.push_back(MakeEntry(dosName, st, attrib));
    }
    ::closedir(d);
    // readdir returns names in no particular order; sorting makes repeated searches agree.
    std::sort(entries.begin(), entries.end(), SortedBefore);
    dots.insert(dots.end(), entries.begin(), entries.end());
    return dots;
}

int StatResolved(std::string_view path, fs::Resolved& r, struct stat& st)
{
    // ResolveDosPath also succeeds when only the last name is missing, as creating calls need.
    // This wrapper turns that case into file not found, so on 0 both `r` and `st` describe
    // something that exists.
    const int error = fs::ResolveDosPath(path, r);
    if (error) return error;
    if (!r.exists || ::stat(r.host.c_str(), &st) != 0) return DOSERR_FILE_NOT_FOUND;
    return 0;
}

std::string ParentOf(const std::string& host)
{
    const std::size_t slash = host.rfind('/');
    // "/a/b" gives "/a"; for "/b" the slash is at 0 and cutting there would leave an empty string.
    return slash == 0 ? "/" : host.substr(0, slash);
}

int DriveNumber(int drive)
{
    // Drive numbers here are 1 for A:, with 0 meaning the task's current drive.
    return drive == 0 ? CurrentDosCwd().drive : drive;
}

} // namespace
} // namespace ts::kernel

using namespace ts::kernel;

int DosFindFirst(LPCSTR pattern, BYTE attrib, DOSFIND FAR* find)
{
    if (!pattern || !find) return DOSERR_FILE_NOT_FOUND;
    // A record may be reused without DosFindClose, so its earlier search is dropped first. This
    // also leaves `search` null on each later error return.
    Release(find);
    fs::DosPath p;
    if (!fs::ParseDosPath(pattern, p)) return DOSERR_INVALID_DRIVE;
    if (p.names.empty()) return DOSERR_NO_MORE_FILES;
    // Only the last name may carry wildcards. It is taken off and the rest resolved as a
    // directory, so "C:\PIC\*.BMP" lists C:\PIC with the pattern "*.BMP".
    const std::string namePattern = p.names.back();
    p.names.pop_back();
    fs::Resolved dir;
    const int error = fs::ResolveDosPath(fs::JoinDosPath(p), dir);
    if (error) return error;
    struct stat st {};
    if (!dir.exists || ::stat(dir.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;

    auto snap = std::make_unique<Snapshot>();
    snap->entries = ListDirectory(dir.host, p.names.empty(), namePattern, attrib);
    if (snap->entries.empty()) return DOSERR_FILE_NOT_FOUND;
    Fill(find, snap->entries[0]);
    snap->next = 1;
    if (snap->entries.size() == 1) return 0;  // nothing left to keep
    auto& s = AllSearches();
    std::lock_guard guard(s.lock);
    find->search = snap.get();
    // The key is computed before emplace runs, and std::move only casts, so the pointer is still
    // valid as the key. The map owns the snapshot from here on.
    s.live.emplace(snap.get(), std::move(snap));
    return 0;
}

int DosFindNext(DOSFIND FAR* find)
{
    if (!find) return DOSERR_NO_MORE_FILES;
    auto& s = AllSearches();
    std::unique_lock guard(s.lock);
    const auto it = s.live.find(find->search);
    // Reached after a search with a single match, after the last entry or after a close, and for a
    // pointer that was never issued.
    if (it == s.live.end()) {
        find->search = nullptr;
        return DOSERR_NO_MORE_FILES;
    }
    Snapshot& snap = *it->second;
    Fill(find, snap.entries[snap.next++]);
    // Freed as soon as the last entry is delivered, so a program that reads to the end without
    // closing leaves nothing behind.
    if (snap.next == snap.entries.size()) {
        s.live.erase(it);
        find->search = nullptr;
    }
    return 0;
}

void DosFindClose(DOSFIND FAR* find)
{
    if (find) Release(find);
}

int DosDelete(LPCSTR path)
{
    if (!path) return DOSERR_FILE_NOT_FOUND;
    fs::Resolved r;
    struct stat st {};
    const int error = StatResolved(path, r, st);
    if (error) return error;
    // On the host, deleting depends on the directory's permissions, not the file's, so the
    // read-only refusal of DOS has to be made here.
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return DOSERR_ACCESS_DENIED;
    if (::unlink(r.host.c_str()) != 0) return fs::DosErrorFromErrno(errno);
    // The size comes from the stat made before unlink, as the path can no longer be examined
    // afterwards.
    fs::GiveDriveBytes(r.drive, static_cast<std::uint64_t>(st.st_size));
    return 0;
}

int DosRename(LPCSTR from, LPCSTR to)
{
    if (!from || !to) return DOSERR_FILE_NOT_FOUND;
    fs::DosPath pf, pt;
    if (!fs::ParseDosPath(from, pf) || !fs::ParseDosPath(to, pt)) return DOSERR_INVALID_DRIVE;
    fs::Resolved src;
    struct stat srcSt {};
    int error = StatResolved(from, src, srcSt);
    if (error) return error;
    if (pf.drive != pt.drive) return DOSERR_NOT_SAME_DEVICE;
    if (pf.names.empty() || pt.names.empty()) return DOSERR_ACCESS_DENIED;
    fs::Resolved dst;
    error = fs::ResolveDosPath(to, dst);
    if (error) return error;
    struct stat dstSt {};
    // An existing target is allowed only if device and inode show it to be the source itself, as
    // when "readme.txt" becomes "README.TXT".
    if (dst.exists && ::stat(dst.host.c_str(), &dstSt) == 0 &&
        (dstSt.st_dev != srcSt.st_dev || dstSt.st_ino != srcSt.st_ino)) {
        return DOSERR_ACCESS_DENIED;  // DOS never renames over a file
    }
    // The new name as given (a rename may change only the letter case).
    std::string hostName;
    if (!fs::DosNameToHost(pt.names.back(), hostName)) return DOSERR_PATH_NOT_FOUND;
    // dst.host may carry the spelling already on the host, so only its folder is used and the last
    // name comes from the caller's text.
    const std::string parent = ParentOf(dst.host);
    const std::string target = parent == "/" ? "/" + hostName : parent + "/" + hostName;
    if (target == src.host) return 0;
    // RENAME_NOREPLACE makes the host refuse if a file has appeared at the target since the check.
    // It is left off when the target resolved to the source, where it would always fail.
    if (::renameat2(AT_FDCWD, src.host.c_str(), AT_FDCWD, target.c_str(), dst.exists ? 0 : RENAME_NOREPLACE) == 0)
        return 0;
    // The file system may not support the flag, or the kernel the call; plain rename then does the
    // move, relying on the existence check above.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::rename(src.host.c_str(), target.c_str()) == 0) return 0;
    }
    return errno == EEXIST ? DOSERR_ACCESS_DENIED : fs::DosErrorFromErrno(errno);
}

int DosMkDir(LPCSTR path)
{
    if (!path) return DOSERR_PATH_NOT_FOUND;
    fs::Resolved r;
    const int error = fs::ResolveDosPath(path, r);
    if (error) return error;
    if (r.exists || r.dos.names.empty()) return DOSERR_ACCESS_DENIED;
    return ::mkdir(r.host.c_str(), fs::NewFolderMode(r.drive)) == 0 ? 0 : fs::DosErrorFromErrno(errno);
}

int DosRmDir(LPCSTR path)
{
    if (!path) return DOSERR_PATH_NOT_FOUND;
    fs::Resolved r;
    struct stat st {};
    const int error = StatResolved(path, r, st);
    // A missing last name is a missing directory for this call, so the code is changed to path not
    // found.
    if (error) return error == DOSERR_FILE_NOT_FOUND ? DOSERR_PATH_NOT_FOUND : error;
    if (!S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    if (r.dos.names.empty()) return DOSERR_ACCESS_DENIED;
    const DosCwd& cwd = CurrentDosCwd();
    fs::DosPath current;
    // The stored directory has no drive or leading backslash, so both are added before it is
    // parsed and compared without case. Only the directory itself is caught here; a parent of it
    // is not empty and fails in rmdir.
    if (fs::ParseDosPath(std::string{r.drive, ':', '\\'} + cwd.dir[r.drive - 'A'], current) &&
        ts::text::EqualNoCase(fs::JoinDosPath(current), fs::JoinDosPath(r.dos))) {
        return kRemoveCurrentDir;
    }
    if (::rmdir(r.host.c_str()) == 0) return 0;
    return errno == ENOTEMPTY || errno == EEXIST ? DOSERR_ACCESS_DENIED : fs::DosErrorFromErrno(errno);
}

int DosGetFileTime(HFILE h, WORD FAR* date, WORD FAR* time)
{
    const int fd = fs::HostFdOf(h);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return kInvalidHandle;
    WORD d, t;
    PackTime(st.st_mtime, d, t);
    if (date) *date = d;
    if (time) *time = t;
    return 0;
}

int DosSetFileTime(HFILE h, WORD date, WORD time)
{
    const int fd = fs::HostFdOf(h);
    if (fd < 0) return kInvalidHandle;
    std::tm tm {};
    tm.tm_year = 80 + (date >> 9);
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    // Lets mktime work out whether daylight saving applied on that date, matching the local time
    // PackTime writes.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return DOSERR_ACCESS_DENIED;
    // UTIME_OMIT leaves the access time as it was; only the modification time is set.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
    return ::futimens(fd, times) == 0 ? 0 : fs::DosErrorFromErrno(errno);
}

BOOL DosSameFile(LPCSTR a, LPCSTR b)
{
    if (!a || !b) return FALSE;
    fs::Resolved ra, rb;
    struct stat sa {
    }, sb{};
    if (StatResolved(a, ra, sa) != 0 || StatResolved(b, rb, sb) != 0) return FALSE;
    // Comparing device and inode sees through different spellings, relative paths and links. If
    // either path is missing the answer is FALSE.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? TRUE : FALSE;
}

int DosGetAttributes(LPCSTR path, BYTE FAR* attrib)
{
    if (!path) return DOSERR_FILE_NOT_FOUND;
    fs::Resolved r;
    struct stat st {};
    const int error = StatResolved(path, r, st);
    if (error) return error;
    BYTE a = 0;
    // The root of a drive has no DOS name; the empty string keeps it from being marked hidden by
    // the name of its host directory.
    const std::string name = r.dos.names.empty() ? std::string() : r.dos.names.back();
    if (!Attributes(st, name, a)) a = FA_SYSTEM;
    if (attrib) *attrib = a;
    return 0;
}

int DosGetDiskFree(int drive, DOSDISKFREE FAR* info)
{
    const int number = DriveNumber(drive);
    fs::DriveInfo d;
    if (number < 1 || number > 26 || !fs::GetDrive(static_cast<char>('A' + number - 1), d)) return DOSERR_INVALID_DRIVE;
    std::uint64_t total = 0, free = 0;
    struct statvfs vfs {};
    if (::statvfs(d.root.c_str(), &vfs) == 0) {
        total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
        free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    } else if (!d.hasFreeOverride) {
        return DOSERR_INVALID_DRIVE;
    }
    // The override replaces the host's free space, and total is raised to it so that free never
    // exceeds total. With an override the call works even if statvfs failed, total then being
    // equal to free.
    if (d.hasFreeOverride) {
        free = d.freeBytes;
        total = std::max(total, free);
    }
    // Capped below 2 GiB, as DOS reports, so that clusters x sectors x bytes
    // never overflows the callers' 32-bit products.
    constexpr std::uint64_t kCap = 0x7FFFFE00;
    constexpr WORD kSector = 512;
    if (info) {
        info->bytesPerSector = kSector;
        info->sectorsPerCluster = 1;
        // At the cap this gives 0x7FFFFE00 / 512 = 4194303 clusters, so 10 GiB free is reported as
        // just under 2 GiB.
        info->totalClusters = static_cast<DWORD>(std::min(total, kCap) / kSector);
        info->freeClusters = static_cast<DWORD>(std::min(free, kCap) / kSector);
    }
    return 0;
}

int DosGetDrive()
{
    return CurrentDosCwd().drive;
}

int DosSetDrive(int drive)
{
    fs::DriveInfo d;
    // Unlike the calls that go through DriveNumber, 0 is an error here.
    if (drive < 1 || drive > 26 || !fs::GetDrive(static_cast<char>('A' + drive - 1), d)) return DOSERR_INVALID_DRIVE;
    CurrentDosCwd().drive = drive;
    return 0;
}

int DosGetCurDir(int drive, LPSTR buffer, int size)
{
    const int number = DriveNumber(drive);
    fs::DriveInfo d;
    if (number < 1 || number > 26 || !fs::GetDrive(static_cast<char>('A' + number - 1), d)) return DOSERR_INVALID_DRIVE;
    // The text has no drive or leading backslash ("PIC\NEW") and is empty at the root. A size of
    // zero or less copies nothing; cast to size_t, a negative one would become huge.
    if (size > 0) fs::CopyOut(CurrentDosCwd().dir[number - 1], buffer, static_cast<std::size_t>(size));
    return 0;
}

int DosChDir(LPCSTR path)
{
    if (!path || !*path) return DOSERR_PATH_NOT_FOUND;
    fs::Resolved r;
    const int error = fs::ResolveDosPath(path, r);
    if (error) return error;
    struct stat st {};
    if (!r.exists || ::stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    // Kept with the names as the host spells them.
    std::string dir;
    for (const std::string& name : r.dos.names) {
        if (!dir.empty()) dir += '\\';
        dir += name;
    }
    // Each drive keeps its own directory, so "D:\PIC" changes the one for D: and leaves the
    // current drive as it is. The root is stored as an empty string.
    CurrentDosCwd().dir[r.drive - 'A'] = dir;
    return 0;
}

UINT GetDriveType(int drive)
{
    fs::DriveInfo d;
    // Counts from 0 for A:, unlike the Dos calls above, and returns 0 for an unmapped drive.
    if (drive < 0 || drive > 25 || !fs::GetDrive(static_cast<char>('A' + drive), d)) return 0;
    return d.type;
}

UINT WNetGetConnection(LPCSTR local, LPSTR remote, UINT FAR* size)
{
    constexpr UINT kSuccess = 0, kMoreData = 3, kBadPointer = 4, kNotConnected = 0x30, kBadLocalName = 0x33;
    if (!local || !remote || !size) return kBadPointer;
    fs::DriveInfo d;
    if (std::strlen(local) != 2 || local[1] != ':' || !fs::GetDrive(local[0], d)) return kBadLocalName;
    if (d.type != DRIVE_REMOTE || !d.network) return kNotConnected;
    std::string root;
    if (!fs::HostNameToDos(d.root, root)) return kNotConnected;
    // A byte-wise replace cannot damage double-byte names, because no Shift-JIS trail byte has the
    // value of '/'.
    std::replace(root.begin(), root.end(), '/', '\\');
    const std::string name = "\\\\HOST" + root;
    // `size` counts the terminating NUL both ways. A root of "/srv/pic" gives "\\HOST\srv\pic", 14
    // characters, so 15 bytes are needed; with less, `remote` is untouched and the needed size is
    // passed back, limited to 0xFFFF.
    if (name.size() + 1 > *size) {
        *size = static_cast<UINT>(std::min<std::size_t>(name.size() + 1, 0xFFFF));
        return kMoreData;
    }
    std::memcpy(remote, name.c_str(), name.size() + 1);
    *size = static_cast<UINT>(name.size() + 1);
    return kSuccess;
}
