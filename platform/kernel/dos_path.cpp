// DOS paths over the drive map: parsing and folding against the task's
// current drive and directory, case-insensitive resolution on the host (an
// exact match first, else the first match in name order), the host <-> DOS
// conversions and DosSplitPath.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/kernel/dos_fs.h"
#include "platform/kernel/task_state.h"

namespace ts::kernel {
namespace fs {

// Turns DOS path text into host paths and back. ParseDosPath folds the text into a drive letter
// and a list of names; ResolveDosPath takes that list, fetches the drive's root and walks down the
// host directories with LookUp one name at a time, building the host path and the DOS spelling
// side by side. Names are UTF-8 on the host and Shift-JIS on the DOS side, so the scans for
// separators step over double-byte pairs, whose second byte may equal a backslash. HostToDosPath
// goes the other way from the mapped roots, while DosSplitPath works on the text alone.
std::size_t CopyOut(std::string_view s, char* buffer, std::size_t size)
{
    if (!buffer || size == 0) return 0;
    const std::string_view cut = ts::text::CutDbcsSafe(s, size - 1);
    // An empty view may carry a null pointer, which memcpy does not accept even for zero bytes.
    if (!cut.empty()) std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
    return cut.size();
}

namespace {

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A backslash byte that is not the second byte of a double-byte character.
bool HasBareBackslash(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A lead byte takes its follower with it, so the pair 0x83 0x5C is one character and not a
        // backslash.
        if (ts::text::IsLeadByte(b) && i + 1 < s.size()) ++i;
        else if (b == '\\') return true;
    }
    return false;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits on "\" and "/" outside double-byte characters.
std::vector<std::string_view> SplitNames(std::string_view s)
{
    // The views point into s, which must outlive them. Empty pieces are kept for Fold to drop:
    // "\A\\B" gives "", "A", "" and "B".
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (ts::text::IsLeadByte(b) && i + 1 < s.size()) {
            ++i;
        } else if (IsSeparator(s[i])) {
            names.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    names.push_back(s.substr(start));
    return names;
}

// Applies one path component to the names gathered so far. A ".." with nothing left to remove is
// ignored, so a path cannot climb above its drive's root.
void Fold(std::vector<std::string>& names, std::string_view name)
{
    if (name.empty() || name == ".") return;
    if (name == "..") {
        if (!names.empty()) names.pop_back();
        return;
    }
    names.emplace_back(name);
}

struct Found {
    std::string hostName;
    std::string dosName;
    bool isDir = false;
};

// Looks `dosName` up in host directory `dir`: the exact name first, else
// the first entry equal without regard to case, in name order.
bool LookUp(const std::string& dir, const std::string& dosName, Found& found)
{
    std::string hostName;
    if (!DosNameToHost(dosName, hostName)) return false;
    struct stat st {};
    // The host root already ends in a slash.
    const std::string prefix = dir == "/" ? dir : dir + "/";
    // An exact hit saves the directory scan, and it lets "readme" win over "README" when the host
    // holds both.
    if (::stat((prefix + hostName).c_str(), &st) == 0) {
        found = {hostName, dosName, S_ISDIR(st.st_mode)};
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    const std::string wanted = ts::text::Upper(dosName);
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string entryDos;
        if (!HostNameToDos(e->d_name, entryDos)) continue;
        if (entryDos == "." || entryDos == "..") continue;
        std::string upper = ts::text::Upper(entryDos);
        if (upper != wanted) continue;
        // stat follows symbolic links, so a dangling link is passed over and a link to a directory
        // counts as a directory.
        if (::stat((prefix + e->d_name).c_str(), &st) != 0) continue;
        // readdir promises no order, so the scan runs to the end and keeps the lowest name by
        // bytes: "README" beats "Readme" because 'E' sorts before 'e'.
        if (!any || entryDos < found.dosName) {
            found = {e->d_name, entryDos, S_ISDIR(st.st_mode)};
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

} // namespace

// ASCII is the same in both encodings and needs no conversion. A lone backslash is legal in a host
// name but would read as a separator in a DOS path, so such a name is refused; dos has been
// overwritten by then.
bool HostNameToDos(std::string_view host, std::string& dos)
{
    if (IsAscii(host)) {
        dos.assign(host);
    } else if (!ts::text::Utf8ToSjis(host, dos)) {
        return false;
    }
    return !HasBareBackslash(dos);
}

bool DosNameToHost(std::string_view dos, std::string& host)
{
    if (IsAscii(dos)) {
        host.assign(dos);
        return true;
    }
    return ts::text::SjisToUtf8(dos, host);
}

bool ParseDosPath(std::string_view path, DosPath& out)
{
    if (path.empty()) return false;
    DosCwd& cwd = CurrentDosCwd();
    std::string_view rest = path;
    // The drive number counts from 1, so 3 gives 'C'.
    char drive = static_cast<char>('A' + cwd.drive - 1);
    if (path.size() >= 2 && path[1] == ':' && !ts::text::IsLeadByte(static_cast<unsigned char>(path[0]))) {
        const int c = std::toupper(static_cast<unsigned char>(path[0]));
        if (c < 'A' || c > 'Z') return false;
        drive = static_cast<char>(c);
        rest = path.substr(2);
    }
    if (drive < 'A' || drive > 'Z') return false;
    out.drive = drive;
    out.names.clear();
    // Without a leading separator the path starts from the named drive's own directory, even if
    // that drive is not the current one: with D: in PIC, "D:A.BMP" gives PIC and A.BMP.
    if (rest.empty() || !IsSeparator(rest.front())) {
        for (std::string_view name : SplitNames(cwd.dir[drive - 'A'])) Fold(out.names, name);
    }
    for (std::string_view name : SplitNames(rest)) Fold(out.names, name);
    return true;
}

std::string JoinDosPath(const DosPath& p)
{
    std::string s{p.drive, ':'};
    // A bare "C:" would mean the drive's current directory when parsed again, so the root keeps
    // its backslash.
    if (p.names.empty()) return s + '\\';
    for (const std::string& name : p.names) {
        s += '\\';
        s += name;
    }
    return s;
}

// A missing last name still returns 0, with exists false, so that callers can create it. A missing
// or non-directory name before that is an error, and out may then be partly filled.
int ResolveDosPath(std::string_view dosPath, Resolved& out)
{
    DosPath dos;
    if (!ParseDosPath(dosPath, dos)) return DOSERR_INVALID_DRIVE;
    DriveInfo drive;
    if (!GetDrive(dos.drive, drive)) return DOSERR_INVALID_DRIVE;
    out.drive = dos.drive;
    out.host = drive.root;
    out.exists = true;
    out.dos.drive = dos.drive;
    out.dos.names.clear();
    // With C: at /data holding only PIC, "C:\pic\new.bmp" gives the host path /data/PIC/new.bmp
    // and the DOS names PIC and new.bmp. An empty list leaves the root itself.
    for (std::size_t i = 0; i < dos.names.size(); ++i) {
        const bool last = i + 1 == dos.names.size();
        Found found;
        if (!LookUp(out.host, dos.names[i], found)) {
            if (!last) return DOSERR_PATH_NOT_FOUND;
            std::string hostName;
            if (!DosNameToHost(dos.names[i], hostName)) return DOSERR_PATH_NOT_FOUND;
            found = {hostName, dos.names[i], false};
            out.exists = false;
        } else if (!last && !found.isDir) {
            return DOSERR_PATH_NOT_FOUND;
        }
        if (out.host != "/") out.host += '/';
        out.host += found.hostName;
        out.dos.names.push_back(found.dosName);
    }
    return 0;
}

int DosErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR: return DOSERR_PATH_NOT_FOUND;
    case EEXIST: return DOSERR_FILE_EXISTS;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    case EMFILE:
    case ENFILE: return 4;  // too many open files
    default: return DOSERR_ACCESS_DENIED;
    }
}

} // namespace fs

bool DosToHostPath(const std::string& dosPath, std::string& hostPath)
{
    fs::Resolved r;
    if (fs::ResolveDosPath(dosPath, r) != 0) return false;
    hostPath = r.host;
    return true;
}

bool FullDosPath(const std::string& dosPath, std::string& full)
{
    fs::DosPath p;
    if (!fs::ParseDosPath(dosPath, p)) return false;
    full = fs::JoinDosPath(p);
    return true;
}

bool HostToDosPath(const std::string& hostPath, std::string& dosPath)
{
    if (hostPath.empty()) return false;
    std::error_code ec;
    std::string abs = std::filesystem::absolute(hostPath, ec).lexically_normal().string();
    if (ec) return false;
    while (abs.size() > 1 && abs.back() == '/') abs.pop_back();

    auto roots = fs::MappedRoots();
    // Z: covers the host root unless a mapping has taken that letter; then a path outside the
    // mapped roots has no DOS form.
    bool zMapped = false;
    for (const auto& r : roots) zMapped |= r.first == 'Z';
    if (!zMapped) roots.emplace_back('Z', "/");

    char letter = 0;
    std::size_t best = 0;
    for (const auto& [l, root] : roots) {
        // The byte after the root must be a slash, or /data/pic would claim /data/picture/a.bmp.
        const bool inside = root == "/" || abs == root ||
                            (abs.size() > root.size() && abs.compare(0, root.size(), root) == 0 && abs[root.size()] == '/');
        // Roots come in letter order, so of two equally long ones the earlier letter stays.
        if (inside && (letter == 0 || root.size() > best)) {
            letter = l;
            best = root.size();
        }
    }
    if (letter == 0) return false;

    std::string out{letter, ':'};
    // Cutting the 5 bytes of /data from /data/PIC/A.BMP leaves /PIC/A.BMP; the loop skips the
    // leading slash.
    std::string_view rest = std::string_view(abs).substr(best);
    std::size_t start = 0;
    while (start < rest.size()) {
        if (rest[start] == '/') {
            ++start;
            continue;
        }
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string name;
        if (!fs::HostNameToDos(rest.substr(start, end - start), name)) return false;
        out += '\\';
        out += name;
        start = end;
    }
    if (out.size() == 2) out += '\\';
    dosPath = out;
    return true;
}

} // namespace ts::kernel

// Nothing is folded or looked up on disk. "C:\PIC.OLD\A.B.TXT" splits into "C:", "\PIC.OLD\",
// "A.B" and ".TXT" and returns 15, the four part flags together.
int DosSplitPath(LPCSTR path, LPSTR drive, LPSTR dir, LPSTR name, LPSTR ext)
{
    using ts::kernel::fs::CopyOut;
    using ts::text::IsLeadByte;
    // Output sizes, counting the NUL: the drive "C:", directories and names
    // of up to 255 bytes (host names may be long).
    constexpr std::size_t kDrive = 3, kPart = 256;
    std::string_view s = path ? path : "";
    int flags = 0;

    std::string_view d;
    if (s.size() >= 2 && s[1] == ':' && !ts::text::IsLeadByte(static_cast<unsigned char>(s[0]))) {
        d = s.substr(0, 2);
        s.remove_prefix(2);
        flags |= FNS_DRIVE;
    }
    // The directory ends at the last separator outside double-byte characters.
    std::size_t nameStart = 0, dot = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (ts::text::IsLeadByte(b) && i + 1 < s.size()) {
            ++i;
        } else if (b == '\\' || b == '/') {
            nameStart = i + 1;
            // A dot seen so far belonged to a directory name and must not start the extension.
            dot = std::string_view::npos;
        } else if (b == '.') {
            dot = i;
        } else if (b == '*' || b == '?') {
            flags |= FNS_WILDCARDS;
        }
    }
    const std::string_view dirPart = s.substr(0, nameStart);
    std::string_view file = s.substr(nameStart);
    std::string_view extPart;
    // The last dot starts the extension, so ".CFG" has an extension but an empty name, and
    // FNS_FILENAME stays clear.
    if (dot != std::string_view::npos) {
        extPart = s.substr(dot);
        file = s.substr(nameStart, dot - nameStart);
    }
    if (!dirPart.empty()) flags |= FNS_DIRECTORY;
    if (!file.empty()) flags |= FNS_FILENAME;
    if (!extPart.empty()) flags |= FNS_EXTENSION;
    if (drive) CopyOut(d, drive, kDrive);
    if (dir) CopyOut(dirPart, dir, kPart);
    if (name) CopyOut(file, name, kPart);
    if (ext) CopyOut(extPart, ext, kPart);
    return flags;
}
