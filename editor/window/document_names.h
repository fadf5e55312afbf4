// The naming rules of the document's files: the name a save dialog
// proposes and the extension a typed name gets. Names are DOS paths in code
// page 932; a "." or "\" that is the second byte of a double-byte character
// is not a separator.
#pragma once

#include <string>

namespace ts::dib {

// Offset of the extension's "." in the last part of the path, or npos.
std::size_t ExtensionDot(const std::string& path);
// The path with its extension replaced by `ext` (added when it has none).
std::string WithExtension(const std::string& path, const char* ext);
// The path as typed, with `ext` added when its last part has no extension.
std::string WithDefaultExtension(const std::string& path, const char* ext);
// The name a save dialog starts from: the document's file name, or ""
// while it has none of its own ("<title>-Untitled", "Untitled<title>").
std::string ProposedName(const char* fileName, bool untitled, const char* title);

} // namespace ts::dib
