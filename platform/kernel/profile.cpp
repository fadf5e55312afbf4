// Private-profile (INI) files.
//
// The file is read whole on every call and kept as its lines, each with its
// own line ending, so a rewrite changes only the lines it must: comments,
// blank lines, unknown keys and the order stay as they were. Values are bytes
// (Shift-JIS) and are never reinterpreted. A write replaces the file as every
// save does (file.h): any failure on the way removes the temporary file and
// leaves the old one as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/dos_fs.h"
#include "platform/kernel/profile.h"

namespace ts::kernel {
namespace {

// Answers INI queries and edits by turning the file into lines and working on those. The
// private-profile calls take one lock, resolve the DOS name to a host path and parse through Load.
// Lookups go through SectionRanges and KeyOf, which return line indices and views into the lines,
// so both go stale once the line vector is edited. An edit is serialised and, if its bytes differ
// from those read, handed to ReplaceHost. No parsed state outlives a call: calls share just the
// mutex and a counter for temporary names. The WIN.INI functions forward a fixed file name, and
// the directory functions need neither file nor lock.
constexpr std::string_view kWindowsDir = "C:\\WINDOWS";
constexpr std::string_view kSystemDir = "C:\\WINDOWS\\SYSTEM";
// Handed to the private-profile calls through data() as a C string, so it must stay a view of a
// whole literal, which ends in a NUL.
constexpr std::string_view kWinIni = "WIN.INI";
// Larger files are refused rather than read (and never rewritten).
constexpr std::size_t kMaxIniBytes = 16u << 20;

// The text never holds a '\n', but a '\r' that does not come right before one stays in it. Text
// and ending joined give back the exact bytes read.
struct Line {
    std::string text;
    std::string eol;  // "\r\n", "\n", or "" for a last line without one
};

struct IniFile {
    std::vector<Line> lines;
    std::string newline = "\r\n";  // for lines we add
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Stepping back from the end by single bytes cannot split a Shift-JIS character, since trail bytes
// start at 0x40, above space and tab.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Position of `c` outside double-byte characters, or npos.
std::size_t FindByte(std::string_view s, char c)
{
    // A trail byte can equal an ASCII character: 0x83 0x5D is one character whose second byte is
    // that of ']'. Skipping the byte after a lead byte keeps such a name from ending early. A lead
    // byte at the very end has no partner and is passed over alone.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (ts::text::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
        else if (s[i] == c) return i;
    }
    return std::string_view::npos;
}

// Gives the trimmed name between the brackets as a view into the line, or nothing if the line is
// no header. Text after the first ']' is ignored, so "[ Fonts ] x" yields "Fonts".
std::optional<std::string_view> SectionOf(std::string_view line)
{
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const std::size_t close = FindByte(t, ']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key, value;
    std::size_t equals = 0;  // position of "=" in the line
};

std::optional<KeyLine> KeyOf(std::string_view line)
{
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    // Searches the untrimmed line, because SetKey cuts the original text at this position. For "
    // Size = 10" the key is "Size", the value "10" and equals is 7.
    const std::size_t eq = FindByte(line, '=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return KeyLine{key, Trim(line.substr(eq + 1)), eq};
}

// Splits at '\n' and remembers the ending of the first terminated line as the style for added
// lines. A file with no '\n' at all, or an empty one, keeps the default "\r\n". A final line
// without an ending keeps an empty eol, so Serialise does not add one.
IniFile Parse(std::string_view content)
{
    IniFile ini;
    bool first = true;
    while (!content.empty()) {
        const std::size_t nl = content.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.text.assign(content);
            content = {};
        } else {
            std::string_view text = content.substr(0, nl);
            line.eol = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                line.eol = "\r\n";
            }
            line.text.assign(text);
            content.remove_prefix(nl + 1);
            if (first) ini.newline = line.eol;
            first = false;
        }
        ini.lines.push_back(std::move(line));
    }
    return ini;
}

std::string Serialise(const IniFile& ini)
{
    std::string out;
    for (const Line& l : ini.lines) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

// Line ranges [header, next header) of every section with this name.
std::vector<std::pair<std::size_t, std::size_t>> SectionRanges(const IniFile& ini, std::string_view section)
{
    // Each range runs to the end of the file until the next header, of whatever name, cuts it
    // short. With "[A]", "x=1", "[B]", "y=2", "[a]", "x=3", looking for "a" gives [0,2) and [4,6).
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    bool inside = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const auto name = SectionOf(ini.lines[i].text);
        if (!name) continue;
        if (inside) ranges.back().second = i;
        inside = ts::text::EqualNoCase(*name, section);
        if (inside) ranges.emplace_back(i, ini.lines.size());
    }
    return ranges;
}

// The first line holding the key in any section of that name.
std::optional<std::size_t> FindKey(const IniFile& ini, std::string_view section, std::string_view key)
{
    for (const auto& [begin, end] : SectionRanges(ini, section))
        for (std::size_t i = begin + 1; i < end; ++i) {
            const auto k = KeyOf(ini.lines[i].text);
            if (k && ts::text::EqualNoCase(k->key, key)) return i;
        }
    return std::nullopt;
}

// The first spelling met is the one kept, in file order.
void AddUnique(std::vector<std::string>& names, std::string_view name)
{
    for (const std::string& n : names)
        if (ts::text::EqualNoCase(n, name)) return;
    names.emplace_back(name);
}

// --- The file on the host.

struct Location {
    std::string dos; // the full DOS path
    std::string host;
};

bool Locate(LPCSTR file, Location& where)
{
    if (!file || !*file) return false;
    std::string path = file;
    if (path.find_first_of("\\/:") == std::string::npos) path = std::string(kWindowsDir) + "\\" + path;
    fs::Resolved r;
    if (fs::ResolveDosPath(path, r) != 0) return false;
    where = {fs::JoinDosPath(r.dos), r.host};
    return true;
}

// Missing is kept apart from Failed because a write may create an absent file, but must not
// replace one that exists and could not be read.
enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadHost(const std::string& host, std::string& content)
{
    content.clear();
    // A FIFO or a device in the place of an INI file holds no settings (and
    // reading it could wait for ever).
    const int fd = fs::OpenRegularFile(host, O_RDONLY);
    if (fd == fs::kNotRegularFile) return ReadResult::Missing;
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kMaxIniBytes) {
        ::close(fd);
        return ReadResult::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || content.size() + static_cast<std::size_t>(n) > kMaxIniBytes) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// ".WIN.INI.1234.0.tmp": hidden, and unique to this process and write.
std::string ProfileTemporaryName(const std::string& targetName, int attempt)
{
    static std::atomic<unsigned> counter{0};
    if (attempt >= 100) return {};
    return "." + targetName + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
}

// Replaces the file with `content` through the kernel's one replacement
// path: a temporary file beside it, flushed, then renamed over it.
bool ReplaceFile(const Location& where, const std::string& content)
{
    if (CheckReplaceable(where.dos) != 0) return false;
    std::string temp;
    const HFILE h = CreateTemporaryBeside(where.dos, ProfileTemporaryName, temp);
    if (h == HFILE_ERROR) return false;
    const auto size = static_cast<LONG>(content.size());
    // A drive without room for the whole file takes what it has, then fails.
    const bool written = content.empty() || _hwrite(h, content.data(), size) == size;
    if (_lclose(h) != 0 || !written) {
        DiscardTemporary(temp);
        return false;
    }
    return CommitReplacement(temp, where.dos) == 0;
}

// Serialises the threads of this process, not other processes. A write holds it from reading to
// renaming, or two writers could each drop the other's change. It is not recursive, so a function
// holding it must not call another that takes it.
std::mutex& ProfileLock()
{
    static std::mutex lock;
    return lock;
}

// Reads the file as lines; an absent file reads as empty.
bool Load(LPCSTR file, Location& where, IniFile& ini)
{
    if (!Locate(file, where)) return false;
    std::string content;
    const ReadResult r = ReadHost(where.host, content);
    if (r == ReadResult::Failed) return false;
    ini = Parse(content);
    return true;
}

// A '\r' is refused as well as a '\n': at the end of a value it would merge with the "\n" ending
// and be read back as part of "\r\n".
bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Accepts just the names that SectionOf and KeyOf would read back unchanged. A key such as "a=b"
// would come back as key "a", and one starting with ';' as a comment. A null key is valid here, as
// it asks for the section to be deleted.
bool ValidNames(std::string_view section, const char* key)
{
    const std::string_view s = Trim(section);
    if (s.empty() || HasLineBreak(s) || FindByte(s, ']') != std::string_view::npos) return false;
    if (!key) return true;
    const std::string_view k = Trim(key);
    return !k.empty() && !HasLineBreak(k) && FindByte(k, '=') == std::string_view::npos && k.front() != ';' &&
           k.front() != '[';
}

// Writes "key=value" into the section, creating what is missing.
void SetKey(IniFile& ini, std::string_view section, std::string_view key, std::string_view value)
{
    if (const auto at = FindKey(ini, section, key)) {
        std::string& text = ini.lines[*at].text;
        // Keeps everything up to and including "=", so indentation and the key's spelling survive:
        // setting 20 in "  Size = 10" gives "  Size =20". KeyOf cannot come back empty here, since
        // FindKey has just matched this line.
        text = text.substr(0, KeyOf(text)->equals + 1) + std::string(value);
        return;
    }
    const std::string line = std::string(key) + "=" + std::string(value);
    // A new key goes into the first section of that name, though FindKey has searched them all.
    const auto ranges = SectionRanges(ini, section);
    if (!ranges.empty()) {
        // After the section's last non-blank line, so a blank line that
        // separates it from the next section stays where it is.
        std::size_t at = ranges.front().first + 1;
        // For "[A]", "x=1", "", "[B]" the new line goes in at index 2, above the blank line.
        for (std::size_t i = at; i < ranges.front().second; ++i)
            if (!Trim(ini.lines[i].text).empty()) at = i + 1;
        if (at == ini.lines.size() && !ini.lines.empty() && ini.lines.back().eol.empty())
            ini.lines.back().eol = ini.newline;
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{line, ini.newline});
        return;
    }
    if (!ini.lines.empty()) {
        // Without an ending on the old last line, the new header would be joined to its text.
        if (ini.lines.back().eol.empty()) ini.lines.back().eol = ini.newline;
        if (!Trim(ini.lines.back().text).empty()) ini.lines.push_back(Line{"", ini.newline});
    }
    ini.lines.push_back(Line{"[" + std::string(section) + "]", ini.newline});
    ini.lines.push_back(Line{line, ini.newline});
}

bool DeleteKey(IniFile& ini, std::string_view section, std::string_view key)
{
    bool removed = false;
    const auto ranges = SectionRanges(ini, section);
    // Goes from the last line to the first, so an erase does not shift the lines and ranges still
    // to be visited. Every duplicate of the key goes, in every section of that name; otherwise the
    // next one would become visible to readers.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
        for (std::size_t i = r->second; i-- > r->first + 1;) {
            const auto k = KeyOf(ini.lines[i].text);
            if (k && ts::text::EqualNoCase(k->key, key)) {
                ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    return removed;
}

bool IsComment(std::string_view line)
{
    const std::string_view t = Trim(line);
    return !t.empty() && t.front() == ';';
}

// Removes every section of that name. Comments after a section's last entry
// belong to what follows them and stay.
bool DeleteSection(IniFile& ini, std::string_view section)
{
    const auto ranges = SectionRanges(ini, section);
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        // First finds the end of the last entry, then takes the blank lines after it up to a
        // comment. In "[A]", "x=1", "", "; about B", "[B]" the end moves from 1 to 2 to 3, so the
        // comment stays above "[B]". Comments between the header and the last entry are deleted.
        std::size_t end = r->first + 1;
        for (std::size_t i = end; i < r->second; ++i)
            if (!Trim(ini.lines[i].text).empty() && !IsComment(ini.lines[i].text)) end = i + 1;
        while (end < r->second && !IsComment(ini.lines[end].text)) ++end;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(r->first),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return !ranges.empty();
}

// A list of NUL-terminated names and a closing NUL, cut to the buffer.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    if (size < 2) {
        if (size == 1) buffer[0] = '\0';
        return 0;
    }
    std::size_t used = 0;
    // With size 10 and the names "ab" and "cdefghij", room is 9. "ab" and its NUL use 3, the
    // second name is cut to "cdefg" plus a NUL, and the result is 9, with the closing NUL at index
    // 9.
    const std::size_t room = static_cast<std::size_t>(size) - 1;  // keep the closing NUL
    for (const std::string& name : names) {
        if (used + name.size() + 1 > room) {
            used += fs::CopyOut(name, buffer + used, room - used) + 1;
            break;
        }
        std::memcpy(buffer + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
    }
    if (used > room) used = room;
    buffer[used] = '\0';
    if (used == 0) buffer[1] = '\0';  // an empty list is two NULs as well
    return static_cast<int>(used);
}

// Reads leading digits and stops at the first other byte, so "12abc" is 12. Text with no digit
// after an optional sign gives the default.
UINT ParseInt(std::string_view s, int defaultValue)
{
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') return static_cast<UINT>(defaultValue);
    std::uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Masking at each step keeps the sum from overflowing: "70000" gives 4464. A minus sign
        // then yields the 16-bit complement, so "-5" is 65531.
        v = (v * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;  // a 16-bit value wraps
    }
    return static_cast<UINT>(negative ? (0x10000 - v) & 0xFFFF : v);
}

UINT CopyDirectory(std::string_view dir, LPSTR buffer, UINT size)
{
    // A buffer that is too small is left untouched and the answer is the size needed with the NUL,
    // 11 for "C:\WINDOWS". On success the NUL is not counted, so the answer is 10; a result above
    // size - 1 therefore means failure.
    if (!buffer || size <= dir.size()) return static_cast<UINT>(dir.size() + 1);
    std::memcpy(buffer, dir.data(), dir.size());
    buffer[dir.size()] = '\0';
    return static_cast<UINT>(dir.size());
}

} // namespace
} // namespace ts::kernel

using namespace ts::kernel;

// A null section lists the section names even if a key is given. A file that cannot be read
// behaves as an empty one.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file)
{
    if (!buffer || size <= 0) return 0;
    std::lock_guard guard(ProfileLock());
    Location where;
    IniFile ini;
    const bool loaded = Load(file, where, ini);
    if (!section) {
        std::vector<std::string> names;
        if (loaded)
            for (const Line& l : ini.lines)
                if (const auto name = SectionOf(l.text)) AddUnique(names, *name);
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string> names;
        if (loaded)
            for (const auto& [begin, end] : SectionRanges(ini, Trim(section)))
                for (std::size_t i = begin + 1; i < end; ++i)
                    if (const auto k = KeyOf(ini.lines[i].text)) AddUnique(names, k->key);
        return CopyList(names, buffer, size);
    }
    // A key that is present with nothing after "=" returns the empty value, not the default.
    if (loaded)
        if (const auto at = FindKey(ini, Trim(section), Trim(key)))
            return static_cast<int>(fs::CopyOut(KeyOf(ini.lines[*at].text)->value, buffer, static_cast<std::size_t>(size)));
    return static_cast<int>(fs::CopyOut(defaultValue ? defaultValue : "", buffer, static_cast<std::size_t>(size)));
}

// Takes no lock itself, because the string call below does.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file)
{
    if (!section || !key) return static_cast<UINT>(defaultValue);
    char value[256];
    constexpr char kAbsent[] = "\x01";  // no value starts with this byte
    GetPrivateProfileString(section, key, kAbsent, value, sizeof(value), file);
    if (std::strcmp(value, kAbsent) == 0) return static_cast<UINT>(defaultValue);
    return ParseInt(value, defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (!section) return key ? FALSE : TRUE;  // nothing cached to flush
    if (!ValidNames(section, key) || (value && HasLineBreak(value))) return FALSE;
    std::lock_guard guard(ProfileLock());
    Location where;
    IniFile ini;
    if (!Load(file, where, ini)) return FALSE;
    const std::string before = Serialise(ini);
    const std::string_view sec = Trim(section);
    if (!key) {
        DeleteSection(ini, sec);
    } else if (!value) {
        DeleteKey(ini, sec, Trim(key));
    } else {
        SetKey(ini, sec, Trim(key), value);
    }
    const std::string after = Serialise(ini);
    if (after == before) {
        struct stat st {};
        // An unchanged file is not rewritten; a new one is made even if empty.
        if (!key || !value || ::stat(where.host.c_str(), &st) == 0) return TRUE;
    }
    return ReplaceFile(where, after) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni.data());
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, kWinIni.data());
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, kWinIni.data());
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size)
{
    return CopyDirectory(kWindowsDir, buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size)
{
    return CopyDirectory(kSystemDir, buffer, size);
}
