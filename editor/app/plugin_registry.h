// The registry of filter libraries in the editor's INI file: [DLLS] holds
// the groups' names, each group's own section its place in the menu bar,
// its items (a comma in a registered item string splits off a parameter,
// kept under the item's text) and its library's full path.
//
// Groups are numbered 0-49: group g's item j (0-99) is the command
// 5000 + 100 g + j. Names and items that would change the file's structure
// (a reserved section name, "]", "=", a line break, a leading ";") are
// refused before anything is written.
#pragma once

#include <string>
#include <vector>

namespace tsedit {

constexpr int kMaxFilterGroups = 50;
constexpr int kMaxGroupItems = 100;

struct FilterGroup {
    std::string name;
    int level = 0; // 0, 1 or 2
    int level1 = 0; // the menu bar's popup
    int level2 = 0; // the popup inside it (level 2)
    int pos = -1; // where in the target popup, -1 = at the end
    int style = 0; // 0: one item; 1: a popup of items
    std::vector<std::string> items;
    std::string location; // the library's full path
};

// What a library's string resources say (strings 1-7, 16, 17 on).
struct LibraryStrings {
    std::string type; // "KVT FILTER" or "KVT VIDEO"
    std::string name;
    std::string style, level, level1, level2, pos, count;
    std::vector<std::string> items; // "text" or "text,parameter"
};

int FilterCommand(int group, int item);
// Group and item of a filter command; false outside 5000-9999.
bool SplitFilterCommand(int command, int& group, int& item);

// The groups of the registry in order (a missing name reads "***").
std::vector<FilterGroup> ReadFilterGroups(const std::string& iniPath);
FilterGroup ReadFilterGroup(const std::string& iniPath, int group);
// The parameter string registered for item `text` of group `name`.
std::string ItemParameter(const std::string& iniPath, const std::string& name, const std::string& text);

// True when a text can stand as a section name, key or value.
bool SafeIniName(const std::string& text);

enum class RegisterResult { Added, Replaced, Declined, BadStrings, Full, WriteFailed };
// Writes a filter library's group. When a group of that name exists,
// `replace` is asked and Yes keeps its number (its old section is removed
// first); `group` is the group's number. WriteFailed when the file could not be
// written (the registration stops there and the menu is left alone).
RegisterResult RegisterFilterGroup(const std::string& iniPath, const LibraryStrings& strings,
    const std::string& libraryPath, bool (*replace)(void* context), void* context, int& group);

} // namespace tsedit
