/*
 * Parses the viewer's command line into a CommandLine and takes file paths apart. ParseCommandLine
 * walks the upper-cased text with a single index, which the helpers receive by reference and leave
 * just behind what they consumed, so each item starts where the last one ended. Parsing reports no
 * errors: /X or /Y without a number leaves its fields at their defaults, and RegionIsUsable judges
 * a parsed region afterwards. BareFileName and FileExtension step over double-byte characters in
 * pairs, because a trail byte can have the same value as a separator or a dot.
 */
#include "viewer/app/tesview/command_line.h"

#include "platform/kernel/text.h"

namespace tesview {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at p (after skipping the given separators); false
// when no digit follows. Values are capped so that they cannot overflow.
bool ReadNumber(const std::string& s, std::size_t& p, const char* skip, long& out)
{
    while (p < s.size() && std::string_view(skip).find(s[p]) != std::string_view::npos) ++p;
    if (p >= s.size() || !IsDigit(s[p])) return false;
    long v = 0;
    while (p < s.size() && IsDigit(s[p])) {
        // Once v has reached 1000000, further digits are consumed but dropped: "12345678" gives
        // 1234567. The largest possible result is 9999999, which fits a 32-bit long.
        if (v < 1000000) v = v * 10 + (s[p] - '0');
        ++p;
    }
    out = v;
    return true;
}

// Stops at "/" as well as at a blank, so options may be written without a gap: "/C/X5" sets both
// the album flag and x = 5.
void SkipWord(const std::string& s, std::size_t& p)
{
    while (p < s.size() && !IsBlank(s[p]) && s[p] != '/') ++p;
}

// A file name: a quoted one up to the closing quote, else up to a blank.
// Double-byte characters are taken whole, so a trail byte is never a blank.
std::string ReadName(const std::string& s, std::size_t& p)
{
    std::string name;
    bool quoted = s[p] == '"';
    if (quoted) ++p;
    while (p < s.size()) {
        char c = s[p];
        if (quoted ? c == '"' : IsBlank(c)) break;
        if (ts::text::IsLeadByte(static_cast<unsigned char>(c)) && p + 1 < s.size()) {
            name += s.substr(p, 2);
            p += 2;
            continue;
        }
        name += c;
        ++p;
    }
    if (quoted && p < s.size()) ++p;
    return name;
}

} // namespace

CommandLine ParseCommandLine(const char* line)
{
    CommandLine c;
    if (!line) return c;
    std::string s = ts::text::Upper(line);
    std::size_t p = 0;
    while (p < s.size()) {
        if (IsBlank(s[p])) { ++p; continue; }
        if (s[p] != '/') {
            // Each name found overwrites the one before, so the last one counts. ReadName does not
            // stop at "/", so a slash inside a name stays part of it.
            c.fileName = ReadName(s, p);
            continue;
        }
        ++p;
        if (p >= s.size()) break;
        char letter = s[p];
        if (IsDigit(letter)) {
            c.hasRegion = true;
            c.regionNumbers = 0;
            for (int i = 0; i < 5; ++i) {
                long v = 0;
                // The first number must follow the slash directly. A missing number ends the
                // region early: "/5,10,20" leaves regionNumbers at 3 and the width and height at
                // 0. A minus sign is no digit and ends it too.
                if (!ReadNumber(s, p, i == 0 ? "" : ", \t", v)) break;
                c.region[i] = v;
                c.regionNumbers = i + 1;
            }
            SkipWord(s, p);
        } else if (letter == 'C') {
            c.album = true;
            ++p;
            SkipWord(s, p);
        } else if (letter == 'X' || letter == 'Y') {
            ++p;
            long v = 0;
            if (ReadNumber(s, p, " \t,=", v)) {
                (letter == 'X' ? c.hasX : c.hasY) = true;
                (letter == 'X' ? c.x : c.y) = static_cast<int>(v);
            }
            SkipWord(s, p);
        } else {
            SkipWord(s, p);
        }
    }
    return c;
}

bool RegionIsUsable(const CommandLine& c)
{
    if (!c.hasRegion || c.regionNumbers != 5) return false;
    // The origin needs no lower test after parsing: ReadNumber never yields a negative value, and
    // the defaults for x and y are 0.
    return c.region[0] >= 0 && c.region[0] <= 32767 && c.region[1] <= 32767 && c.region[2] <= 32767 &&
           c.region[3] >= 1 && c.region[3] <= 32767 && c.region[4] >= 1 && c.region[4] <= 32767;
}

std::string BareFileName(const std::string& path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (ts::text::IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
    }
    return path.substr(start);
}

std::string FileExtension(const std::string& path)
{
    std::string name = BareFileName(path);
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (ts::text::IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (name[i] == '.') dot = i;
    }
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace tesview
