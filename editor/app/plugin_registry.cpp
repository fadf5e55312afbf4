/*
 * Keeps the list of filter libraries in the settings file and turns group and item numbers into
 * command ids and back. RegisterFilterGroup checks all of a library's strings, finds a group of
 * the same name or the next free number, and writes the section key by key, stopping at the first
 * failure. The reading functions supply defaults for missing keys, so an incomplete section still
 * gives a usable FilterGroup. No state is held between calls: the file is read afresh each time.
 */
#include "editor/app/plugin_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/kernel/profile.h"

namespace tsedit {

namespace {

std::string Read(
    const std::string& ini, const std::string& section, const std::string& key, const char* fallback, int size)
{
    std::string buffer(std::size_t(size), '\0');
    const int n = GetPrivateProfileString(section.c_str(), key.c_str(), fallback, buffer.data(), size, ini.c_str());
    buffer.resize(std::size_t(n > 0 ? n : 0));
    return buffer;
}

// The value is cut to 16 bits and taken as signed, so a stored -1 comes back as -1 although the
// profile call returns an unsigned number.
int ReadInt(const std::string& ini, const std::string& section, const std::string& key, int fallback)
{
    return std::int16_t(GetPrivateProfileInt(section.c_str(), key.c_str(), fallback, ini.c_str()));
}

bool Write(const std::string& ini, const std::string& section, const std::string& key, const std::string& value)
{
    return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), ini.c_str()) != 0;
}

std::string ItemKey(int j) { return "_item" + std::to_string(j); }

// "0", "1" or "2" as given, anything else 0.
std::string Normalised(const std::string& s, int highest)
{
    // The text must be a single digit within the limit: with highest 1, "1" stays, while "2", "01"
    // and an empty text become "0".
    return s.size() == 1 && s[0] >= '0' && s[0] <= char('0' + highest) ? s : "0";
}

// Section names in INI files ignore case, so the name is compared in upper case: "dlls" is refused
// as well as "DLLS". The entries of the list must themselves be in upper case.
bool Reserved(const std::string& name)
{
    static const char* const kReserved[] = {"INSTALL", "DLLS", "VIDEO CAPTURE", "FILE", "SETTINGS"};
    for (const char* r : kReserved) {
        if (name.size() != std::string(r).size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = std::toupper((unsigned char)name[i]) == r[i];
        if (same) return true;
    }
    return false;
}

} // namespace

int FilterCommand(int group, int item) { return 5000 + 100 * group + item; }

// 5312 gives group 3 and item 12. The range holds 50 groups of 100 ids, so an item number of 100
// would run into the next group.
bool SplitFilterCommand(int command, int& group, int& item)
{
    if (command < 5000 || command > 9999) return false;
    group = (command - 5000) / 100;
    item = command % 100;
    return true;
}

bool SafeIniName(const std::string& text)
{
    if (text.empty() || text[0] == ';' || text[0] == ' ') return false;
    for (char c : text)
        if (c == ']' || c == '[' || c == '=' || c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// A number with no entry gets the name "***" and then, unless a section has that name, the
// defaults: level 0, position -1, one item "***" and an empty location, which RunFilterCommand
// takes as nothing to run.
FilterGroup ReadFilterGroup(const std::string& ini, int g)
{
    FilterGroup group;
    group.name = Read(ini, "DLLS", ItemKey(g), "***", 64);
    group.level = ReadInt(ini, group.name, "_level", 0);
    group.level1 = ReadInt(ini, group.name, "_level1", 0);
    group.level2 = ReadInt(ini, group.name, "_level2", 0);
    group.pos = ReadInt(ini, group.name, "_pos", -1);
    group.style = ReadInt(ini, group.name, "_style", 0);
    // The stored count is limited at the top here; a negative one simply gives no items.
    const int count = group.style == 1 ? std::min(ReadInt(ini, group.name, "_count", 0), kMaxGroupItems) : 1;
    for (int j = 0; j < count; ++j) group.items.push_back(Read(ini, group.name, ItemKey(j), "***", 64));
    group.location = Read(ini, group.name, "_location", "", 256);
    return group;
}

std::vector<FilterGroup> ReadFilterGroups(const std::string& ini)
{
    std::vector<FilterGroup> groups;
    const int n = std::min(ReadInt(ini, "DLLS", "_count", 0), kMaxFilterGroups);
    for (int g = 0; g < n; ++g) groups.push_back(ReadFilterGroup(ini, g));
    return groups;
}

std::string ItemParameter(const std::string& ini, const std::string& name, const std::string& text)
{
    return Read(ini, name, text, "", 256);
}

RegisterResult RegisterFilterGroup(const std::string& ini, const LibraryStrings& s, const std::string& libraryPath,
    bool (*replace)(void* context), void* context, int& group)
{
    // Every text that becomes a section, key or value is checked first, so
    // a refused library leaves the file as it was.
    if (!SafeIniName(s.name) || Reserved(s.name) || s.name.size() > 63 || libraryPath.empty() ||
        libraryPath.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return RegisterResult::BadStrings;
    const bool popup = Normalised(s.style, 1) == "1";
    const int count = popup ? std::atoi(s.count.c_str()) : 1;
    // A count that is not a number reads as 0 and is refused, as is one larger than the number of
    // strings that were read.
    if (count < 1 || count > kMaxGroupItems || int(s.items.size()) < count) return RegisterResult::BadStrings;
    for (int j = 0; j < count; ++j) {
        const std::string& item = s.items[std::size_t(j)];
        const std::size_t comma = item.find(',');
        const std::string text = item.substr(0, comma);
        // An item's text can become a key beside the section's own "_level", "_item0" and the
        // like, so a leading underscore is refused. The limit of 63 matches the 64-byte reads,
        // which would cut a longer text.
        if (!SafeIniName(text) || text[0] == '_' || text.size() > 63) return RegisterResult::BadStrings;
        if (comma != std::string::npos && !SafeIniName(item.substr(comma + 1))) return RegisterResult::BadStrings;
    }
    const int n = std::min(ReadInt(ini, "DLLS", "_count", 0), kMaxFilterGroups);
    // The next free number is assumed until a stored name matches, so group < n afterwards means
    // that the name was found.
    group = n;
    for (int g = 0; g < n; ++g)
        if (Read(ini, "DLLS", ItemKey(g), "***", 64) == s.name) group = g;
    const bool existing = group < n;
    if (existing) {
        // The question comes before the first write, so a No leaves the file untouched.
        if (!replace(context)) return RegisterResult::Declined;
        // The old items go: a shorter list must not leave the old tail.
        if (!WritePrivateProfileString(s.name.c_str(), nullptr, nullptr, ini.c_str()))
            return RegisterResult::WriteFailed;
    } else if (n >= kMaxFilterGroups) {
        // Only a new name can meet a full registry; replacing one of 50 groups still works.
        return RegisterResult::Full;
    }
    // The group's own section first and its name in [DLLS] last, so a file
    // that cannot be written (a read-only install, a full disk) stops the
    // registration before the menu would show a group the file does not hold.
    // Numbers are written as numbers, whatever the strings held.
    auto number = [](const std::string& v) { return std::to_string(std::atoi(v.c_str())); };
    const std::string level = Normalised(s.level, 2);
    bool ok = Write(ini, s.name, "_level", level);
    // The menu places are written only as deep as the level needs: level 0 writes neither, level 1
    // the first, level 2 both.
    if (ok && level != "0") ok = Write(ini, s.name, "_level1", number(s.level1));
    if (ok && level == "2") ok = Write(ini, s.name, "_level2", number(s.level2));
    // -1 is what ReadFilterGroup assumes for a missing position, so it is not written.
    if (ok && !s.pos.empty() && number(s.pos) != "-1") ok = Write(ini, s.name, "_pos", number(s.pos));
    if (ok) ok = Write(ini, s.name, "_style", popup ? "1" : "0");
    if (ok && popup) ok = Write(ini, s.name, "_count", std::to_string(count));
    for (int j = 0; ok && j < count; ++j) {
        const std::string& item = s.items[std::size_t(j)];
        const std::size_t comma = item.find(',');
        ok = Write(ini, s.name, ItemKey(j), item.substr(0, comma));
        // "Blur,5" as the first item is stored as _item0=Blur and Blur=5; the second key is the
        // one ItemParameter reads.
        if (ok && comma != std::string::npos) ok = Write(ini, s.name, item.substr(0, comma), item.substr(comma + 1));
    }
    if (ok) ok = Write(ini, s.name, "_location", libraryPath);
    // A replaced group keeps its number, so [DLLS] stays as it is. For a new one with three groups
    // present, _item3 is written and then _count=4; if the count cannot be written, the new name
    // lies beyond it and is not read.
    if (ok && !existing)
        ok = Write(ini, "DLLS", ItemKey(group), s.name) && Write(ini, "DLLS", "_count", std::to_string(n + 1));
    if (!ok) return RegisterResult::WriteFailed;
    return existing ? RegisterResult::Replaced : RegisterResult::Added;
}

} // namespace tsedit
