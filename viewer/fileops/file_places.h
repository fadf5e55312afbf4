// Small file-system questions of the copy engine, on DOS paths.
#pragma once

#include <string>

namespace ts::fileops {

// 0 for a plain file, else a DOS error (2 when there is none).
int FileExists(const std::string& path);
// Whether both names lead to one file.
bool SameFile(const std::string& a, const std::string& b);
// The copy engine's temporary names beside a destination: "~FC00000.TMP"
// and on (for ts::kernel::CreateTemporaryBeside).
std::string CopyTemporaryName(const std::string& targetName, int attempt);

} // namespace ts::fileops
