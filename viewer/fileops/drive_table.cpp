/*
 * Builds the list of usable drives from the 26 possible letters and keeps it in one table shared
 * by the library, which is filled at load and emptied in WEP.
 */
#include "viewer/fileops/drive_table.h"

#include "platform/kernel/kernel.h"

namespace ts::fileops {

std::vector<DriveEntry> ReadDriveTable()
{
    std::vector<DriveEntry> table;
    for (int drive = 0; drive < 26; ++drive) {
        const UINT type = GetDriveType(drive);
        // Types 0 and 1 stand for an undetermined or absent drive.
        if (type <= 1) continue;
        // Types not singled out below stay fixed.
        DriveEntry e{static_cast<char>('a' + drive), kDriveFixed};
        if (type == DRIVE_REMOVABLE) {
            e.kind = kDriveRemovable;
        } else if (type == DRIVE_REMOTE) {
            // A remote drive without a connection name (a CD-ROM) has its own icon.
            const char local[3] = {static_cast<char>('A' + drive), ':', '\0'};
            char remote[128];
            UINT size = sizeof remote;
            // Any failure counts as unconnected, even a name too long for the buffer.
            e.kind = WNetGetConnection(local, remote, &size) == 0 ? kDriveNetwork : kDriveUnconnected;
        }
        table.push_back(e);
    }
    return table;
}

std::vector<DriveEntry>& Drives()
{
    static std::vector<DriveEntry> table;
    return table;
}

} // namespace ts::fileops
