// Embedding the thumbnail into one file, and removing it again.
#pragma once

#include <string>

namespace iconembed {

enum class FileAction { Embed, Remove };

// What one file came to.
enum class FileOutcome {
    Skipped,   // left alone: too small, already has one, cannot be walked, ...
    Failed,    // tried, but the file is as it was
    Changed,   // replaced by its new copy
};

// The file `name` in the current directory. Shows the status and the name
// in the dialog when the file is worked on. A full disk sets the stop flag.
FileOutcome ProcessFile(FileAction action, const std::string& name);

} // namespace iconembed
