/*
 * Path scanning for file names: one walk finds the dot of the extension, and the functions that
 * replace or add an extension both rely on it, so they agree on what counts as one.
 */
#include "editor/window/document_names.h"

#include "platform/kernel/text.h"

namespace ts::dib {

std::size_t ExtensionDot(const std::string& path)
{
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (ts::text::IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        // A separator forgets the dot of an earlier part: "a.b\c" gives npos, "a.b\c.d" gives 5.
        if (c == '\\' || c == '/' || c == ':')
            dot = std::string::npos;
        else if (c == '.')
            dot = i;
    }
    return dot;
}

std::string WithExtension(const std::string& path, const char* ext)
{
    std::size_t dot = ExtensionDot(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + ext;
}

std::string WithDefaultExtension(const std::string& path, const char* ext)
{
    return ExtensionDot(path) == std::string::npos ? path + "." + ext : path;
}

std::string ProposedName(const char* fileName, bool untitled, const char* title)
{
    std::string name = fileName ? fileName : "";
    std::string t = title ? title : "";
    // A placeholder name counts as the document's own once untitled is false.
    if (name.empty() || (untitled && (name == t + "-Untitled" || name == "Untitled" + t))) return {};
    return name;
}

} // namespace ts::dib
