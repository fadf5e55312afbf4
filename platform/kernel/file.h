// Files as the programs see them: DOS paths ("C:\PIC\PHOTO.BMP") over a drive
// map that binds letters to host directories.
//
// - A path is absolute ("C:\A\B"), drive-relative ("C:B"), rooted ("\A") or
//   relative ("A\B"); "/" is accepted as a separator, "." and ".." fold.
//   Relative paths start from the calling task's current drive and directory
//   (each task has its own; the host's current directory is never used).
// - Each name resolves without regard to case; an exact match wins, else the
//   first match in name order.
// - Directory listings come sorted by name (byte order of the upper-cased
//   name), taken as a snapshot when the search starts.
// - Handles are small non-negative numbers; HFILE_ERROR (-1) is failure.
#pragma once

#include <string>

#include "platform/kernel/types.h"

// _lopen / OpenFile access modes.
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;
constexpr int OF_PARSE = 0x0100;
constexpr int OF_DELETE = 0x0200;
constexpr int OF_VERIFY = 0x0400;
constexpr int OF_CANCEL = 0x0800;
constexpr int OF_CREATE = 0x1000;
constexpr int OF_PROMPT = 0x2000;
constexpr int OF_EXIST = 0x4000;
constexpr int OF_REOPEN = 0x8000;

constexpr int OFS_MAXPATHNAME = 128;
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;  // DOS error code on failure
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];  // the full DOS path
};

// Seek origins.
constexpr int SEEK_BEGIN = 0;
constexpr int SEEK_CURRENT = 1;
constexpr int SEEK_END_ = 2;  // SEEK_END is the C library's; same value

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attribute);  // truncates or creates, read-write
UINT _lread(HFILE h, void FAR* buffer, UINT bytes);   // 0xFFFF on error
UINT _lwrite(HFILE h, const void FAR* buffer, UINT bytes);  // 0xFFFF on error
LONG _hread(HFILE h, void FAR* buffer, LONG bytes);   // -1 on error
LONG _hwrite(HFILE h, const void FAR* buffer, LONG bytes);  // -1 on error
LONG _llseek(HFILE h, LONG offset, int origin);  // new position, -1 on error
HFILE _lclose(HFILE h);  // 0, or HFILE_ERROR
HFILE OpenFile(LPCSTR path, OFSTRUCT FAR* of, UINT style);

// DOS error codes the programs test.
constexpr int DOSERR_FILE_NOT_FOUND = 2;
constexpr int DOSERR_PATH_NOT_FOUND = 3;
constexpr int DOSERR_ACCESS_DENIED = 5;
constexpr int DOSERR_INVALID_DRIVE = 15;
constexpr int DOSERR_NOT_SAME_DEVICE = 17;
constexpr int DOSERR_NO_MORE_FILES = 18;
constexpr int DOSERR_FILE_EXISTS = 80;

// File attributes.
constexpr BYTE FA_RDONLY = 0x01;
constexpr BYTE FA_HIDDEN = 0x02;
constexpr BYTE FA_SYSTEM = 0x04;
constexpr BYTE FA_LABEL = 0x08;
constexpr BYTE FA_DIREC = 0x10;
constexpr BYTE FA_ARCH = 0x20;

// Find first / next. Directories are returned only when FA_DIREC is asked
// for; "." and ".." appear in every directory but a drive's root.
struct DOSFIND {
    BYTE attrib;
    WORD time;  // DOS packed time and date
    WORD date;
    DWORD size;
    char name[13];  // 8.3 as stored, or the host name when longer (cut to 12)
    char longName[256];  // the host name in full
    void* search;  // the snapshot; freed by the last DosFindNext or DosFindClose
};
int DosFindFirst(LPCSTR pattern, BYTE attrib, DOSFIND FAR* find);  // 0 or DOS error
int DosFindNext(DOSFIND FAR* find);  // 0 or DOSERR_NO_MORE_FILES
void DosFindClose(DOSFIND FAR* find);

int DosDelete(LPCSTR path);  // 0 or DOS error
int DosRename(LPCSTR from, LPCSTR to);  // 0, DOSERR_NOT_SAME_DEVICE across drives, ...
// Writes the file's data through to the disk: 0 or a DOS error.
int DosCommitFile(HFILE h);
// Puts `from` in the place of `to` in one step (the old `to`, if any, is
// gone only when `from` has taken its name, and `from` takes its
// permissions): 0, DOSERR_NOT_SAME_DEVICE across drives, or another DOS
// error with both files as they were. A read-only `to` is refused.
int DosReplaceFile(LPCSTR from, LPCSTR to);
int DosMkDir(LPCSTR path);
int DosRmDir(LPCSTR path);
int DosGetFileTime(HFILE h, WORD FAR* date, WORD FAR* time);
int DosSetFileTime(HFILE h, WORD date, WORD time);
int DosGetAttributes(LPCSTR path, BYTE FAR* attrib);  // 0 or DOS error
// TRUE when both paths name one existing file (through any drive or case).
BOOL DosSameFile(LPCSTR a, LPCSTR b);

// Drives are numbered 1 = A: ... 26 = Z:; 0 means the current drive.
struct DOSDISKFREE {
    DWORD totalClusters;
    DWORD freeClusters;
    WORD sectorsPerCluster;
    WORD bytesPerSector;
};
int DosGetDiskFree(int drive, DOSDISKFREE FAR* info);  // 0 or DOSERR_INVALID_DRIVE
int DosGetDrive();  // 1..26
int DosSetDrive(int drive);  // 0 or DOSERR_INVALID_DRIVE
// Current directory of a drive without the drive and leading "\" ("PIC\NEW").
int DosGetCurDir(int drive, LPSTR buffer, int size);
int DosChDir(LPCSTR path);  // may name a drive; does not change the current drive

// Splits "C:\DIR\NAME.EXT" into "C:", "\DIR\", "NAME", ".EXT"; any output may
// be null. Returns flags of the parts present.
constexpr int FNS_DRIVE = 1, FNS_DIRECTORY = 2, FNS_FILENAME = 4, FNS_EXTENSION = 8, FNS_WILDCARDS = 16;
int DosSplitPath(LPCSTR path, LPSTR drive, LPSTR dir, LPSTR name, LPSTR ext);

// Drive types (drive index 0 = A:).
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
UINT GetDriveType(int drive);  // 0 when the drive does not exist
UINT WNetGetConnection(LPCSTR local, LPSTR remote, UINT FAR* size);  // 0 = WN_SUCCESS

namespace ts::kernel {

// The drive map. Letters are 'A'..'Z'.
bool MapDrive(char letter, const std::string& hostDir, UINT type = DRIVE_FIXED);
void UnmapDrive(char letter);
std::string DriveRoot(char letter);  // host directory, "" when unmapped
// Overrides for tests: free bytes reported for a drive, its type, and
// whether WNetGetConnection answers for it.
void SetDriveFreeBytes(char letter, std::uint64_t bytes);
void ClearDriveFreeBytes(char letter);
void SetDriveType(char letter, UINT type, bool networkConnection = false);

// DOS path -> host path of the existing file (case resolved), or of the
// file that would be created (its directory resolved, its name as given).
// Returns false when the drive is unmapped or a directory is missing.
bool DosToHostPath(const std::string& dosPath, std::string& hostPath);
// Full DOS path of a relative or partial one, from the task's current
// drive and directory ("C:\PIC\A.BMP"), upper case untouched.
bool FullDosPath(const std::string& dosPath, std::string& full);
// Host path -> DOS path over the drive map: the longest mapped root that
// holds it wins; Z: maps the host root by default.
bool HostToDosPath(const std::string& hostPath, std::string& dosPath);

// Replacing a file by a new copy, the one way every program does it: the
// copy is written under a temporary name in the target's folder, committed
// to the disk, then renamed over the target in one step, so an interrupted
// or failed save leaves the old file either as it was or wholly replaced.
//
//   std::string temp;
//   if (int e = CheckReplaceable(target)) return e;   // before any work
//   HFILE h = CreateTemporaryBeside(target, namer, temp);
//   ... write through h (or close it and let a library write `temp`) ...
//   _lclose(h);
//   if (int e = CommitReplacement(temp, target)) return e;  // temp is gone
//
// The drive's free-space accounting sees the copy while it is written and
// gets the old file's bytes back when it is replaced.

// 0 when `target` (a DOS path) may be replaced: it does not exist yet, or is
// a writable regular file. DOSERR_ACCESS_DENIED for a read-only file, a
// folder, a FIFO or a device; DOSERR_PATH_NOT_FOUND or DOSERR_INVALID_DRIVE
// when its folder is not there.
int CheckReplaceable(const std::string& target);

// The caller's own temporary names: `attempt` counts from 0 until a name is
// free; an empty name gives up. A bare name goes in the target's folder.
using TemporaryNamer = std::string (*)(const std::string& targetName, int attempt);

// Creates a new, empty file in the folder of `target` under the first name
// `namer` gives that names no file yet (made exclusively, never over an
// existing file). Returns its handle and its full DOS path in `temporary`,
// or HFILE_ERROR.
HFILE CreateTemporaryBeside(const std::string& target, TemporaryNamer namer, std::string& temporary);

// Commits the closed file `temporary` to the disk and puts it in the place
// of `target` (keeping the target's permissions). 0, or a DOS error; on any
// error the temporary file is deleted and the target left as it was.
int CommitReplacement(const std::string& temporary, const std::string& target);

// Deletes a temporary file after a failed write (its handle closed).
void DiscardTemporary(const std::string& temporary);

} // namespace ts::kernel
