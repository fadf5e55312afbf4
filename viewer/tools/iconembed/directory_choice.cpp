/*
 * Asks the file-operation library for a directory and makes it the current one. The library is
 * loaded for this one question and freed afterwards. The path it returns goes to ChangeTo, which
 * switches the drive first and the directory second, and returns to the old drive if the directory
 * is refused.
 */
#include "viewer/tools/iconembed/directory_choice.h"

#include <cstdint>
#include <string>

#include "viewer/fileops/fileops_entries.h"
#include "viewer/tools/iconembed/embed_libraries.h"

namespace iconembed {
namespace {

using INPUTPATHPROC = std::int16_t (*)(HWND, LPCSTR, LPSTR, FILEEXT FAR*);

bool ChangeTo(const std::string& path)
{
    std::string full;
    if (!ts::kernel::FullDosPath(path, full) || full.size() < 2 || full[1] != ':') return false;
    // DOS drive numbers start at 1. OR 0x20 folds the letter to lower case, so "C:\PICS" gives 'c'
    // - 'a' + 1 = 3.
    int drive = (full[0] | 0x20) - 'a' + 1;
    int saved = DosGetDrive();
    if (DosSetDrive(drive) != 0) return false;
    if (DosChDir(full.c_str()) != 0) {
        DosSetDrive(saved);
        return false;
    }
    return true;
}

} // namespace

bool ChooseDirectory(HWND owner)
{
    HINSTANCE fileops = LoadLibrary((TaskEmbedder().programDir + "fileops.dll").c_str());
    if (fileops < 32) {
        ShowError("FILEOPS.DLL not found.");
        return false;
    }
    auto input = reinterpret_cast<INPUTPATHPROC>(GetProcAddress(fileops, "InputPath"));
    bool changed = false;
    if (!input) {
        ShowError("InputPath not found.");
    } else {
        FILEEXT list[] = {{FILEEXT_CHECKED, "jpg"}, {0, "*"}, {0, nullptr}};
        char path[FILEOPS_NAMESIZE] = {};
        std::string title = Sjis("ディレクトリ変更");
        if (input(owner, title.c_str(), path, list) == FILEOPS_OK) {
            changed = ChangeTo(path);
            if (!changed) {
                // The byte 1 divides the two languages. The literal is split after it because the
                // C of "Cannot" would otherwise be read as another hex digit.
                std::string text = Sjis("ディレクトリの変更ができません\x01" "Cannot change directory.");
                std::size_t cut = text.find('\x01');
                ShowError((TaskEmbedder().language == 0 ? text.substr(0, cut) : text.substr(cut + 1)).c_str());
            }
        }
    }
    FreeLibrary(fileops);
    return changed;
}

} // namespace iconembed
