// Small file-system questions of the copy engine, on DOS paths.
#pragma once

#include <string>

namespace ts::fileops {

// 0 for a plain file, else a DOS error (2 when there is none).
int FileExists(const std::string& path);
// Whether both names lead to one file.
bool SameFile(const std::string& a, const std::string& b);
// A free name for a temporary file in the directory of `beside`, or "".
std::string TemporaryBeside(const std::string& beside);
// Puts `from` in the place of an existing `to` in one rename, so that `to`
// is never missing: 0, 17 when they lie on different drives or devices, or
// another DOS error.
int ReplaceByRename(const std::string& from, const std::string& to);

} // namespace ts::fileops
