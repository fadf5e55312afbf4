// The drives the dialogs offer, read from the drive map when the library
// loads: letter (lower case) and the row of its icon in bitmap 1000.
#pragma once

#include <vector>

namespace ts::fileops {

enum DriveKind { kDriveRemovable = 0, kDriveFixed = 1, kDriveNetwork = 2, kDriveUnconnected = 3 };

struct DriveEntry {
    char letter;  // 'a'..'z'
    int kind;     // DriveKind
};

std::vector<DriveEntry> ReadDriveTable();
// The library's table, filled by its start-up routine.
std::vector<DriveEntry>& Drives();

} // namespace ts::fileops
