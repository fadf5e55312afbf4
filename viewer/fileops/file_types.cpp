/*
 * Turns a caller's extension list into search patterns and lists what they find in the current
 * directory. ListEntries yields pointers into the caller's own array, CheckedPatterns reads their
 * flags, and ListFiles runs the patterns. The pointers last only as long as that array.
 */
#include "viewer/fileops/file_types.h"

#include <algorithm>

#include "platform/kernel/kernel.h"

namespace ts::fileops {

namespace {

FILEEXT g_allFiles{FILEEXT_CHECKED, "*"};

// Ignores case, so "bmp" and "BMP" yield one pattern.
bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::any_of(v.begin(), v.end(), [&](const std::string& x) { return text::EqualNoCase(x, s); });
}

template <typename Keep>
std::vector<std::string> Find(const char* pattern, BYTE attrib, Keep keep)
{
    std::vector<std::string> names;
    DOSFIND find{};
    if (DosFindFirst(pattern, attrib, &find) != 0) return names;
    do {
        // The attribute only widens a DOS search: asking for directories returns plain files too,
        // so keep has to sort them out.
        if (keep(find)) names.emplace_back(find.longName);
    } while (DosFindNext(&find) == 0);
    DosFindClose(&find);
    return names;
}

} // namespace

std::vector<FILEEXT*> ListEntries(FILEEXT FAR* list)
{
    std::vector<FILEEXT*> entries;
    if (!list) {
        // Entries are handed out as writable pointers, so the mark is set afresh for each caller.
        g_allFiles.wFlags = FILEEXT_CHECKED;
        entries.push_back(&g_allFiles);
        return entries;
    }
    for (FILEEXT* e = list; e->lpExt; ++e) entries.push_back(e);
    return entries;
}

std::vector<std::string> CheckedPatterns(const std::vector<FILEEXT*>& entries)
{
    std::vector<std::string> patterns;
    for (const FILEEXT* e : entries) {
        if (!(e->wFlags & FILEEXT_CHECKED)) continue;
        // "*" covers whatever was gathered before it, so those patterns are discarded.
        if (std::string_view(e->lpExt) == "*") return {"*.*"};
        const std::string pattern = std::string("*.") + e->lpExt;
        if (!Contains(patterns, pattern)) patterns.push_back(pattern);
    }
    if (patterns.empty()) patterns.push_back("*.*");
    return patterns;
}

std::vector<std::string> ListFiles(const std::vector<std::string>& patterns)
{
    std::vector<std::string> names;
    for (const std::string& p : patterns)
        for (std::string& n : Find(p.c_str(), 0, [](const DOSFIND& f) { return !(f.attrib & FA_DIREC); }))
            if (!Contains(names, n)) names.push_back(std::move(n));
    return names;
}

std::vector<std::string> ListSubdirectories()
{
    return Find("*.*", FA_DIREC, [](const DOSFIND& f) {
        const std::string_view n = f.name;
        return (f.attrib & FA_DIREC) && n != "." && n != "..";
    });
}

} // namespace ts::fileops
