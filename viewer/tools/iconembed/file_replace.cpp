/*
 * CreateTemporary picks a free name and hands back an open handle; the caller fills and closes the
 * file, then passes its path to ReplaceWith, or to Discard if writing failed.
 */
#include "viewer/tools/iconembed/file_replace.h"

#include <cstdio>

namespace iconembed {
namespace {

bool Exists(const std::string& path)
{
    BYTE attrib = 0;
    return DosGetAttributes(path.c_str(), &attrib) == 0;
}

} // namespace

HFILE CreateTemporary(std::string& path)
{
    // Tries _C$$$__4.TMP, then _C$$$_01.TMP up to _C$$$_99.TMP.
    for (int i = 0; i < 100; ++i) {
        char name[16];
        if (i == 0) {
            std::snprintf(name, sizeof name, "_C$$$__4.TMP");
        } else {
            std::snprintf(name, sizeof name, "_C$$$_%02d.TMP", i);
        }
        // _lcreat truncates a file that exists, so a taken name must be skipped before it.
        if (Exists(name)) continue;
        std::string full;
        if (!ts::kernel::FullDosPath(name, full)) return HFILE_ERROR;
        HFILE h = _lcreat(full.c_str(), 0);
        if (h == HFILE_ERROR) return HFILE_ERROR;
        path = full;
        return h;
    }
    return HFILE_ERROR;
}

bool ReplaceWith(const std::string& temp, const std::string& target)
{
    HFILE h = _lopen(temp.c_str(), OF_READ);
    bool committed = h != HFILE_ERROR && DosCommitFile(h) == 0;
    if (h != HFILE_ERROR) _lclose(h);
    // The rename is reached only after a successful commit.
    if (!committed || DosReplaceFile(temp.c_str(), target.c_str()) != 0) {
        Discard(temp);
        return false;
    }
    return true;
}

void Discard(const std::string& temp) { DosDelete(temp.c_str()); }

} // namespace iconembed
