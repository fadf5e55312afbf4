/*
 * Supplies the names for the embedder's temporary files and leaves creating, committing and
 * deleting them to the kernel.
 */
#include "viewer/tools/iconembed/file_replace.h"

#include <cstdio>

namespace iconembed {
namespace {

// "_C$$$__4.TMP", then "_C$$$_01.TMP" ... "_C$$$_99.TMP".
std::string EmbedTemporaryName(const std::string&, int attempt)
{
    // Attempts 0 to 99 give a name, 7 for instance "_C$$$_07.TMP"; after that the empty string
    // says none is left.
    if (attempt >= 100) return {};
    if (attempt == 0) return "_C$$$__4.TMP";
    char name[24];
    std::snprintf(name, sizeof name, "_C$$$_%02d.TMP", attempt);
    return name;
}

} // namespace

HFILE CreateTemporary(const std::string& target, std::string& path)
{
    return ts::kernel::CreateTemporaryBeside(target, EmbedTemporaryName, path);
}

bool ReplaceWith(const std::string& temp, const std::string& target)
{
    return ts::kernel::CommitReplacement(temp, target) == 0;
}

void Discard(const std::string& temp) { ts::kernel::DiscardTemporary(temp); }

} // namespace iconembed
