// What the library keeps from its load to its WEP: its instance, the
// language of its dialogs, the icon bitmap, and the dialog ids and texts.
#pragma once

#include <string>

#include "platform/win16.h"
#include "platform/user/dialogs.h"

namespace ts::fileops {

struct Library {
    HINSTANCE instance = 0;
    bool japanese = true;  // the double-byte test, taken once at load
    HBITMAP icons = 0;
};
Library& Lib();

// Dialog N in Japanese, N + 1 in English.
LPCSTR DialogResource(int japaneseId);
// The half of bilingual string `id` the library's language shows.
std::string LibraryText(UINT id);

constexpr int kPathDialog = 1000, kNameDialog = 1002, kCopyDialog = 1004, kRenameDialog = 1006;
constexpr int kIconBitmap = 1000;

// Controls of the directory and name dialogs.
constexpr int kEdit = 1002, kFileList = 1003, kDirList = 1004, kTypeList = 1005, kDriveList = 1007,
              kDirText = 1008;
// Controls of the copy dialog.
constexpr int kSourceLabel = 110, kDestLabel = 111, kSourceText = 112, kDestText = 113, kStatusText = 114;
// Texts of the copy dialog: copy first, move second.
constexpr UINT kTextCaption = 10, kTextSourceLabel = 12, kTextDestLabel = 14, kTextReplace = 16;

} // namespace ts::fileops

// The dialog procedures.
BOOL IPPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL COPYPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL RENAMEPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
