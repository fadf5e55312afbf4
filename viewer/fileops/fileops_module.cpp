// fileops: the directory chooser, file-name entry, rename and copy/move
// dialogs of the viewer family.
#include "platform/kernel/module.h"
#include "viewer/fileops/drive_table.h"
#include "viewer/fileops/fileops_entries.h"
#include "viewer/fileops/library_state.h"

namespace ts::fileops {

Library& Lib()
{
    static Library lib;
    return lib;
}

// The copy dialog, 1004, is taken as 1004 in Japanese and as 1005 in English.
LPCSTR DialogResource(int japaneseId) { return MAKEINTRESOURCE(japaneseId + (Lib().japanese ? 0 : 1)); }

std::string LibraryText(UINT id)
{
    char buffer[256];
    // A missing string gives an empty text, and one longer than 255 bytes is cut to fit the
    // buffer.
    if (LoadString(Lib().instance, id, buffer, sizeof buffer) <= 0) return {};
    // Copied into a string of its own, because buffer ends with this call.
    return std::string(text::BilingualText(buffer, Lib().japanese));
}

} // namespace ts::fileops

namespace {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    using namespace ts::fileops;
    Lib().instance = instance;
    Lib().japanese = GetSystemMetrics(SM_DBCSENABLED) != 0;
    // A failed load leaves 0 and does not stop the library: DrawRow tests the handle and draws
    // rows without icons.
    Lib().icons = LoadBitmap(instance, MAKEINTRESOURCE(kIconBitmap));
    // Read once here, so drives connected later do not appear in the table.
    Drives() = ReadDriveTable();
    return 1;
}

int WEP(int)
{
    using namespace ts::fileops;
    if (Lib().icons) DeleteObject(Lib().icons);
    // Cleared so that no later drawing or second call uses the deleted bitmap.
    Lib().icons = 0;
    Drives().clear();
    return 1;
}

const ts::ModuleExport kExports[] = {
    {"INPUTPATH", 1, reinterpret_cast<void*>(&INPUTPATH)},
    {"INPUTNAME", 2, reinterpret_cast<void*>(&INPUTNAME)},
    {"INPUTRENAME", 3, reinterpret_cast<void*>(&INPUTRENAME)},
    {"FILECOPY", 4, reinterpret_cast<void*>(&FILECOPY)},
    {"IPPROC", 5, reinterpret_cast<void*>(&IPPROC)},
    {"COPYPROC", 6, reinterpret_cast<void*>(&COPYPROC)},
    {"RENAMEPROC", 7, reinterpret_cast<void*>(&RENAMEPROC)},
    {"WEP", 8, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("FILEOPS", kExports, LibMain, WEP)
