// The file side of saving: the typed path split into directory and name, a
// temporary name beside the target, and the replacement of the target.
#pragma once

#include <string>

namespace tesview {

// "C:\PIC\A.BMP" -> "C:\PIC\", "A.BMP"; a bare name has no directory.
// False for an empty path or one that ends in a separator.
bool SplitSavePath(const std::string& path, std::string& directory, std::string& name);
// Changes the task's drive and directory; false when it does not exist.
bool ChangeDirectory(const std::string& directory);
// A name in the target's directory that names no file yet ("" when none
// could be found).
std::string TemporaryNameBeside(const std::string& target);
// Renames `temporary` over `target` in one step (the old target stays until
// the new file is in place); false when that failed.
bool ReplaceWith(const std::string& temporary, const std::string& target);

} // namespace tesview
