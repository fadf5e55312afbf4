// Private to the kernel's file parts (drive map, DOS paths, file handles,
// DOS calls, INI files): what they share beyond file.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/text.h"

namespace ts::kernel::fs {

// --- Drive map (drive_map.cpp) ---
struct DriveInfo {
    std::string root;  // host directory, no trailing "/" except for "/"
    UINT type = 0;
    bool network = false;
    bool hasFreeOverride = false;
    std::uint64_t freeBytes = 0;  // the override's remaining bytes
};
// False when the letter is not mapped.
bool GetDrive(char letter, DriveInfo& out);
// Every mapped letter with its root, for HostToDosPath.
std::vector<std::pair<char, std::string>> MappedRoots();
// Free-space accounting of drives with an override: asks for `wanted` new
// bytes on the drive and returns how many it may take (all of them when the
// drive has no override); the granted bytes are used up.
std::uint64_t TakeDriveBytes(char letter, std::uint64_t wanted);
// Bytes handed back (a file shrank or was removed).
void GiveDriveBytes(char letter, std::uint64_t bytes);

// --- DOS paths (dos_path.cpp) ---
// A DOS path taken apart: drive letter (upper case) and the folded names
// below the root ("PIC", "NEW"), each as given.
struct DosPath {
    char drive = 0;
    std::vector<std::string> names;
};
// Splits and folds against the task's current drive and directory. False
// for a malformed path (bad drive letter, empty).
bool ParseDosPath(std::string_view path, DosPath& out);
std::string JoinDosPath(const DosPath& p);  // "C:\PIC\NEW", "C:\" for the root

struct Resolved {
    char drive = 0;
    std::string host;   // host path of the file or of the one to create
    bool exists = false;
    DosPath dos;        // the names as found on the host where they exist
};
// 0, DOSERR_INVALID_DRIVE (unmapped or malformed) or DOSERR_PATH_NOT_FOUND
// (a directory on the way is missing).
int ResolveDosPath(std::string_view dosPath, Resolved& out);

// Host names are UTF-8, DOS names Shift-JIS; false when a name has no
// counterpart (such host entries are invisible to the programs).
bool HostNameToDos(std::string_view host, std::string& dos);
bool DosNameToHost(std::string_view dos, std::string& host);

// --- Shared helpers ---

// Opens a host file that must be a regular file. The open never waits (a
// FIFO without a writer, a device): it is made with O_NONBLOCK, checked with
// fstat, and only then switched to blocking. Returns the descriptor, -1 with
// errno set, or kNotRegularFile for a FIFO, device, socket or directory.
constexpr int kNotRegularFile = -2;
int OpenRegularFile(const std::string& host, int flags, unsigned mode = 0);

// Modes of what the platform creates on a drive. C: is the user's own root
// (settings, pictures, printed pages): owner-only there, as per-user data
// folders are; elsewhere the host's umask decides.
unsigned NewFileMode(char drive, bool readOnly = false);
unsigned NewFolderMode(char drive);

// DOS error for a host errno.
int DosErrorFromErrno(int err);
// A file handle for a host descriptor opened by another kernel part (the
// handle owns it from now on); HFILE_ERROR, with the descriptor closed,
// when the table is full.
HFILE AdoptHostFile(int fd, char drive);
// The host descriptor behind a file handle and the drive it lives on;
// -1 for a bad handle.
int HostFdOf(HFILE h, char* drive = nullptr);
// Copies `s` into `buffer` of `size` bytes (cut DBCS-safe, NUL-terminated);
// returns the bytes copied.
std::size_t CopyOut(std::string_view s, char* buffer, std::size_t size);

} // namespace ts::kernel::fs
