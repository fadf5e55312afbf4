// Replacing a file by a new copy without ever losing it, through the
// kernel's commit-and-replace: the copy is made under a fresh name beside it
// (never one that exists), flushed to the disk and then renamed over the
// original in one step, so that an interrupted run leaves the original
// either as it was or wholly replaced.
#pragma once

#include <string>

#include "platform/kernel/kernel.h"

namespace iconembed {

// Creates a new, empty temporary file in the folder of `target` under a
// name no file has yet and that no "*.jpg" search matches. Returns the
// handle (HFILE_ERROR when none could be made) and its DOS path in `path`.
HFILE CreateTemporary(const std::string& target, std::string& path);

// Flushes the closed temporary file `temp` to the disk, gives it the
// permissions of `target` and renames it over `target`. On failure the
// temporary file is deleted and the target is left as it was.
bool ReplaceWith(const std::string& temp, const std::string& target);

// Deletes the temporary file (after a failure).
void Discard(const std::string& temp);

} // namespace iconembed
