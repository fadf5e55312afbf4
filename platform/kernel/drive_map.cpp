// The drive map: letters bound to host directories, with the per-drive
// overrides tests use (free space, type, network connection).
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/kernel/dos_fs.h"

namespace ts::kernel {
namespace {

// Keeps one process-wide table of 26 slots, A to Z, that binds letters to host directories and
// holds each drive's type, network flag and optional free-byte budget. MapDrive fills a slot, and
// the lookups under fs hand out copies made under the table's lock. File writes draw on the budget
// through TakeDriveBytes and return bytes through GiveDriveBytes. MapDrive starts a slot afresh,
// so overrides must be set after it.
struct Drive {
    bool mapped = false;
    fs::DriveInfo info;
};

struct DriveMap {
    // Guards drives. It is not recursive, so code that holds it must not call GetDrive or another
    // function here that locks.
    std::mutex lock;
    std::array<Drive, 26> drives;
};

DriveMap& Map()
{
    static DriveMap map;
    return map;
}

int IndexOf(char letter)
{
    // The cast matters because toupper is undefined for a negative char. 'c' gives index 2, '1'
    // gives -1.
    const int c = std::toupper(static_cast<unsigned char>(letter));
    if (c < 'A' || c > 'Z') return -1;
    return c - 'A';
}

// Absolute, folded, without a trailing "/" (except the root itself).
std::string NormalRoot(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    if (ec) return {};
    // Works on the text alone, without following links: "/data/x/../pic/" becomes "/data/pic/" and
    // then loses its slash.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

} // namespace

bool MapDrive(char letter, const std::string& hostDir, UINT type)
{
    const int i = IndexOf(letter);
    if (i < 0 || hostDir.empty()) return false;
    const std::string root = NormalRoot(hostDir);
    struct stat st {};
    // The checks come before the slot is touched, so a failed call leaves an earlier mapping in
    // place.
    if (root.empty() || ::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    Drive& d = map.drives[i];
    d.mapped = true;
    d.info = fs::DriveInfo{};
    d.info.root = root;
    d.info.type = type;
    d.info.network = type == DRIVE_REMOTE;
    return true;
}

void UnmapDrive(char letter)
{
    const int i = IndexOf(letter);
    if (i < 0) return;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    map.drives[i] = Drive{};
}

std::string DriveRoot(char letter)
{
    fs::DriveInfo info;
    return fs::GetDrive(letter, info) ? info.root : std::string();
}

void SetDriveFreeBytes(char letter, std::uint64_t bytes)
{
    const int i = IndexOf(letter);
    if (i < 0) return;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    map.drives[i].info.hasFreeOverride = true;
    map.drives[i].info.freeBytes = bytes;
}

void ClearDriveFreeBytes(char letter)
{
    const int i = IndexOf(letter);
    if (i < 0) return;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    map.drives[i].info.hasFreeOverride = false;
    map.drives[i].info.freeBytes = 0;
}

void SetDriveType(char letter, UINT type, bool networkConnection)
{
    const int i = IndexOf(letter);
    if (i < 0) return;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    map.drives[i].info.type = type;
    // Set independently of the type here, whereas MapDrive derives it from DRIVE_REMOTE.
    map.drives[i].info.network = networkConnection;
}

namespace fs {

bool GetDrive(char letter, DriveInfo& out)
{
    const int i = IndexOf(letter);
    if (i < 0) return false;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    if (!map.drives[i].mapped) return false;
    // Copied under the lock, so the caller may use it freely afterwards; on failure out is left
    // untouched.
    out = map.drives[i].info;
    return true;
}

std::vector<std::pair<char, std::string>> MappedRoots()
{
    std::vector<std::pair<char, std::string>> roots;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    for (int i = 0; i < 26; ++i)
        if (map.drives[i].mapped) roots.emplace_back(static_cast<char>('A' + i), map.drives[i].info.root);
    return roots;
}

std::uint64_t TakeDriveBytes(char letter, std::uint64_t wanted)
{
    const int i = IndexOf(letter);
    if (i < 0) return wanted;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    DriveInfo& info = map.drives[i].info;
    // Without an override the request is granted whole and nothing is counted.
    if (!info.hasFreeOverride) return wanted;
    // With 100 bytes left and 130 wanted, 100 are granted and none remain, so the subtraction
    // cannot wrap below zero.
    const std::uint64_t granted = wanted < info.freeBytes ? wanted : info.freeBytes;
    info.freeBytes -= granted;
    return granted;
}

void GiveDriveBytes(char letter, std::uint64_t bytes)
{
    const int i = IndexOf(letter);
    if (i < 0) return;
    auto& map = Map();
    std::lock_guard guard(map.lock);
    DriveInfo& info = map.drives[i].info;
    if (info.hasFreeOverride) info.freeBytes += bytes;
}

} // namespace fs
} // namespace ts::kernel

namespace ts::kernel::fs {

namespace {
bool IsUserRoot(char drive) { return std::toupper(static_cast<unsigned char>(drive)) == 'C'; }
} // namespace

unsigned NewFileMode(char drive, bool readOnly)
{
    // A read-only mode lacks the owner's write bit, the bit file_io.cpp tests before it opens a
    // file for writing.
    if (IsUserRoot(drive)) return readOnly ? 0400 : 0600;
    return readOnly ? 0444 : 0666;
}

unsigned NewFolderMode(char drive) { return IsUserRoot(drive) ? 0700 : 0777; }

} // namespace ts::kernel::fs
