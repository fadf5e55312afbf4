// Drawing of the owner-drawn lists of the directory and name dialogs.
#pragma once

#include "viewer/fileops/library_state.h"

namespace ts::fileops {

constexpr int kItemHeight = 16;
constexpr int kLevelIndent = 8;

// What an item of the directory list is: a level of the current path
// (depth 0 is the drive's root) or a subdirectory one deeper than the last.
struct DirItem {
    int depth;
    bool level;
};
inline DWORD PackDirItem(DirItem d) { return static_cast<DWORD>(d.depth) | (d.level ? 0x10000u : 0u); }
inline DirItem UnpackDirItem(DWORD v) { return {static_cast<int>(v & 0xFFFF), (v & 0x10000u) != 0}; }

// Files: black on white, selected white on black; in directory mode grey
// without a background.
void DrawFileItem(const DRAWITEMSTRUCT& di, bool directoryMode);
void DrawDirItem(const DRAWITEMSTRUCT& di);
// `current` marks the current drive.
void DrawDriveItem(const DRAWITEMSTRUCT& di, int kind, bool current);
void DrawTypeItem(const DRAWITEMSTRUCT& di);

} // namespace ts::fileops
