// Save through the encoder manager "enc.dll". The format writes into a
// temporary file beside the target, which replaces the target only when the
// encoder reported success, so a failed or stopped save leaves an existing
// file as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "viewer/app/tesview/file_name_entry.h"
#include "viewer/app/tesview/save_target.h"
#include "viewer/app/tesview/viewer_commands.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"
#include "viewer/encoders/enc/enc_entries.h"

namespace tesview {
namespace {

// The manager's four entries. They point into the loaded library, so they are good only until
// SaveCommand frees it.
struct Manager {
    IMGENCNUMPROC num = nullptr;
    IMGENCEXTPROC ext = nullptr;
    IMGENCTYPEPROC type = nullptr;
    IMGENCFUNCPROC func = nullptr;
};

// Each entry is looked up only when the one before it was found, so a non-null func proves that
// all four are there.
bool BindManager(HINSTANCE enc, Manager& m)
{
    m.num = reinterpret_cast<IMGENCNUMPROC>(BindEntry(enc, "ImgEncNum"));
    m.ext = m.num ? reinterpret_cast<IMGENCEXTPROC>(BindEntry(enc, "ImgEncExt")) : nullptr;
    m.type = m.ext ? reinterpret_cast<IMGENCTYPEPROC>(BindEntry(enc, "ImgEncType")) : nullptr;
    m.func = m.type ? reinterpret_cast<IMGENCFUNCPROC>(BindEntry(enc, "ImgEncFunc")) : nullptr;
    return m.func != nullptr;
}

// Tells the album windows about a saved file: 0x405 with six zero words and
// the path.
struct SavedFileRecord {
    WORD zero[6];
    const char FAR* path;
};

struct AlbumSearch {
    std::vector<HWND> windows;
};

BOOL CollectAlbumWindow(HWND hwnd, LPARAM lParam)
{
    char name[32] = {};
    GetClassName(hwnd, name, sizeof name);
    if (lstrcmpi(name, kAlbumClass) == 0 || lstrcmpi(name, kListClass) == 0)
        LParamToPtr<AlbumSearch>(lParam)->windows.push_back(hwnd);
    return TRUE;
}

// The windows are gathered first and told afterwards, so no receiver runs its handler inside
// EnumWindows. SendMessage waits for each receiver, which is why the record can live on this stack
// frame.
void TellAlbums(const std::string& path)
{
    AlbumSearch search;
    EnumWindows(CollectAlbumWindow, PtrToLParam(&search));
    SavedFileRecord record{{0, 0, 0, 0, 0, 0}, path.c_str()};
    for (HWND w : search.windows) SendMessage(w, kAlbumSaved, 0, PtrToLParam(&record));
}

bool FileExists(const std::string& name)
{
    OFSTRUCT of{};
    return OpenFile(name.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

bool AskOverwrite(HWND hwnd, int language, const std::string& name)
{
    // The byte \x01 parts the Japanese from the English text. A hex escape takes every hex digit
    // that follows it, so an English half must not start with a digit or a letter A-F unless the
    // literal is split there.
    std::string format = Text(language, "%s が存在し、変更されます\x01%s exists. It will be changed.");
    // SaveWith lets through names of at most 12 bytes, so the text stays well within 400.
    char text[400];
    wsprintf(text, format.c_str(), name.c_str());
    std::string caption = Text(language, "保存\x01Save");
    return MessageBox(hwnd, text, caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// The temporary file exists from the moment it is reserved, so only its length tells whether the
// format wrote to it; a file that cannot be opened counts as nothing written.
bool WroteSomething(const std::string& path)
{
    const HFILE h = _lopen(path.c_str(), OF_READ);
    if (h == HFILE_ERROR) return false;
    const LONG size = _llseek(h, 0, SEEK_END_);
    _lclose(h);
    return size > 0;
}

// A target that is read-only, a folder or a device is never replaced: says
// so and returns true.
bool RefuseUnreplaceable(HWND hwnd, int language, const std::string& name)
{
    if (ts::kernel::CheckReplaceable(name) != DOSERR_ACCESS_DENIED) return false;
    BYTE attributes = 0;
    const bool folder = DosGetAttributes(name.c_str(), &attributes) == 0 && (attributes & FA_DIREC);
    std::string format = Text(language,
        folder ? "%s はフォルダです\x01%s is a folder."
               : "%s は読み取り専用のため変更できません\x01%s is read-only: access denied.");
    char text[400];
    wsprintf(text, format.c_str(), name.c_str());
    std::string caption = Text(language, "保存\x01Save");
    MessageBox(hwnd, text, caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// Writes the box through format t into a temporary file and puts it in
// place of `name`; the result of the format (or DEC_OPEN_FAILED when the file could
// not be put in place).
std::int16_t WriteFormat(HWND hwnd, const Viewer& v, const Manager& m, int t, const std::string& name)
{
    std::string temporary;
    const HFILE reserved = ts::kernel::CreateTemporaryBeside(name, ViewerTemporaryName, temporary);
    if (reserved == HFILE_ERROR) return DEC_OPEN_FAILED;
    _lclose(reserved); // the format writes it by name
    HCURSOR old = SetCursor(v.waitCursor);
    // The encoder calls back through this instance thunk, which sets up the viewer's data segment;
    // it has to outlive the m.func call and is freed right after.
    FARPROC get = MakeProcInstance(reinterpret_cast<FARPROC>(&ENCODEGET), v.instance);
    // Only the size is passed on. ENCODEGET works out the same area again for its origin, so box
    // and display must not change while the format runs.
    Box area = CommandArea(v.crop.box, v.display.width, v.display.height);
    std::int16_t r = get
        ? m.func(hwnd, static_cast<std::int16_t>(t), temporary.c_str(), reinterpret_cast<ENCODEGETPROC>(get),
              static_cast<std::int16_t>(area.width()), static_cast<std::int16_t>(area.height()))
        : DEC_NO_PROC_INSTANCE;
    if (get) FreeProcInstance(get);
    SetCursor(old);
    // A format that wrote nothing (its dialog cancelled) leaves the target.
    if (r == DEC_OK && WroteSomething(temporary)) {
        if (ts::kernel::CommitReplacement(temporary, name) != 0) r = DEC_OPEN_FAILED;
    } else {
        // r is left as it is, so an empty file with DEC_OK still comes back as DEC_OK.
        ts::kernel::DiscardTemporary(temporary);
    }
    return r;
}

void SaveWith(HWND hwnd, Viewer& v, const Manager& m)
{
    int n = m.num();
    if (n <= 0) {
        ShowMessage(v.language, "作成できる形式がありません\x01No file type was specified.");
        return;
    }
    std::vector<std::string> extensions;
    for (int i = 0; i < n; ++i) {
        LPCSTR e = m.ext(static_cast<std::int16_t>(i));
        if (!e) continue;
        bool listed = false;
        for (const auto& x : extensions) listed = listed || x == e;
        if (!listed) extensions.emplace_back(e);
    }
    extensions.emplace_back("*");
    std::vector<FileTypeEntry> list;
    // The entries point into the strings of extensions, so that vector must not change while list
    // is in use.
    for (const auto& x : extensions) list.push_back({0, x.c_str()});
    list.push_back({0, nullptr});

    char typed[kNameSize] = {};
    std::string title = Text(v.language, "ファイル保存\x01Save");
    if (InputFileName(v, hwnd, title.c_str(), typed, list.data()) != 0) return;

    std::string directory, name;
    if (!SplitSavePath(typed, directory, name)) {
        ShowMessage(v.language, "パスの指定が間違っています\x01Incorrect path name.");
        return;
    }
    // From here on name is relative to the new current directory, which stays changed even if the
    // save is given up later.
    if (!directory.empty() && !ChangeDirectory(directory)) {
        ShowMessage(v.language, "パスの指定が間違っています\x01Incorrect path name.");
        return;
    }
    // Room for an 8.3 name: 8 + 1 + 3 = 12. Only the length is tested here.
    if (name.empty() || name.size() > 12) {
        ShowMessage(v.language, "ファイル名が間違っています\x01Incorrect file name.");
        return;
    }
    int t = m.type(hwnd, name.c_str(), static_cast<std::int16_t>(v.save.format));
    if (t < 0) return;
    // Remembered before the remaining questions, so the next save passes it to ImgEncType even if
    // this one is cancelled.
    v.save.format = t;
    if (RefuseUnreplaceable(hwnd, v.language, name)) return;
    if (FileExists(name) && !AskOverwrite(hwnd, v.language, name)) return;
    // ENCODEGET reads the display image during the save, so the lock is held until WriteFormat is
    // done and its result shown.
    if (!v.lib.imageLock(v.display.image)) {
        ShowResult(v.language, DEC_NO_MEMORY);
        return;
    }
    std::int16_t r = WriteFormat(hwnd, v, m, t, name);
    if (r == DEC_CANCELLED)
        ShowMessage(v.language, "処理を中断しました\x01Processing was terminated.");
    else
        ShowResult(v.language, r);
    v.lib.imageUnlock(v.display.image);
    std::string full;
    if (r == DEC_OK && FileExists(name) && ts::kernel::FullDosPath(name, full)) TellAlbums(full);
}

} // namespace

void SaveCommand(HWND hwnd, Viewer& v)
{
    if (!(v.flags & kLoaded)) return;
    HINSTANCE enc = LoadProgramLibrary(v.programDir, "enc.dll");
    // A Win16 library handle is at least 32; smaller values are error codes.
    if (enc < 32) return;
    Manager m;
    if (BindManager(enc, m)) SaveWith(hwnd, v, m);
    FreeLibrary(enc);
}

} // namespace tesview
