/*
 * Answers the copy engine's questions about paths by asking DOS, and makes up its temporary names.
 */
#include "viewer/fileops/file_places.h"

#include <cstdio>

#include "platform/kernel/kernel.h"

namespace ts::fileops {

int FileExists(const std::string& path)
{
    BYTE attrib = 0;
    const int error = DosGetAttributes(path.c_str(), &attrib);
    if (error) return error;
    // A folder or volume label exists but is no plain file, so it gives access denied instead of
    // 0.
    return (attrib & (FA_DIREC | FA_LABEL)) ? DOSERR_ACCESS_DENIED : 0;
}

bool SameFile(const std::string& a, const std::string& b) { return DosSameFile(a.c_str(), b.c_str()) != FALSE; }

std::string CopyTemporaryName(const std::string&, int attempt)
{
    // Attempt 7 gives ~FC00007.TMP; from 1000 on the name is empty.
    if (attempt >= 1000) return {};
    char name[24];
    std::snprintf(name, sizeof name, "~FC%05d.TMP", attempt);
    return name;
}

} // namespace ts::fileops
