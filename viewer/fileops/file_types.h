// The extension list of the file and directory dialogs and what it lists.
#pragma once

#include <string>
#include <vector>

#include "viewer/fileops/fileops_entries.h"

namespace ts::fileops {

// The entries of a list up to its null entry; without a list, the library's
// own one-entry list ("*", checked).
std::vector<FILEEXT*> ListEntries(FILEEXT FAR* list);
// The search patterns the checked types ask for: "*.*" when "*" is checked
// or nothing is, else "*.ext" for each checked type, each once.
std::vector<std::string> CheckedPatterns(const std::vector<FILEEXT*>& entries);
// The names of the files of the current directory that the patterns find,
// each once, in listing order per pattern. Names are the host's in full, so
// that a long one can be entered again.
std::vector<std::string> ListFiles(const std::vector<std::string>& patterns);
// The subdirectories of the current directory, without "." and "..".
std::vector<std::string> ListSubdirectories();

} // namespace ts::fileops
