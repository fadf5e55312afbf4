/*
 * Splits the typed path, moves the task to its directory and makes up names for the temporary
 * file, so that the save itself can work with bare names in the current directory.
 */
#include "viewer/app/tesview/save_target.h"

#include <cstdio>

#include "platform/win16.h"
#include "viewer/app/tesview/command_line.h"

namespace tesview {

bool SplitSavePath(const std::string& path, std::string& directory, std::string& name)
{
    name = BareFileName(path);
    directory = path.substr(0, path.size() - name.size());
    if (path.empty() || name.empty()) return false;
    // "C:\" stays whole; "C:\PIC\" loses its last separator for the change.
    if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/') &&
        !(directory.size() == 3 && directory[1] == ':') && !(directory.size() == 1))
        directory.pop_back();
    return true;
}

bool ChangeDirectory(const std::string& directory)
{
    std::string d = directory;
    if (d.size() >= 2 && d[1] == ':') {
        // Setting bit 0x20 folds the letter to lower case: 'C' gives 3.
        int drive = (d[0] | 0x20) - 'a' + 1;
        if (drive < 1 || drive > 26 || DosSetDrive(drive) != 0) return false;
        if (d.size() == 2) return true;
    }
    return DosChDir(d.c_str()) == 0;
}

std::string ViewerTemporaryName(const std::string&, int attempt)
{
    if (attempt >= 1000) return {};
    char temp[16];
    // Task handle 100 with attempt 2 gives 702, so "~TV00702.TMP", an 8.3 name.
    std::snprintf(temp, sizeof temp, "~TV%05d.TMP", (static_cast<int>(GetCurrentTask()) * 7 + attempt) % 100000);
    return temp;
}

} // namespace tesview
