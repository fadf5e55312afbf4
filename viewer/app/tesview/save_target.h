// The file side of saving: the typed path split into directory and name,
// and the names of the temporary file that replaces the target (through the
// kernel's one commit-and-replace).
#pragma once

#include <string>

namespace tesview {

// "C:\PIC\A.BMP" -> "C:\PIC\", "A.BMP"; a bare name has no directory.
// False for an empty path or one that ends in a separator.
bool SplitSavePath(const std::string& path, std::string& directory, std::string& name);
// Changes the task's drive and directory; false when it does not exist.
bool ChangeDirectory(const std::string& directory);
// The viewer's temporary names beside a target: "~TV00007.TMP" and on
// (for ts::kernel::CreateTemporaryBeside).
std::string ViewerTemporaryName(const std::string& targetName, int attempt);

} // namespace tesview
