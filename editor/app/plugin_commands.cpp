// The filter libraries in the program: the registered groups put into the
// menus at start-up, Add Function registering libraries from their string
// resources (filter groups and the video-capture library), and a filter
// item running its group's library on the active document.
#include <cstring>

#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/app/filter_menu.h"
#include "editor/app/plugin_call.h"
#include "editor/app/plugin_registry.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/user/commdlg.h"

using namespace tsedit;

namespace {

constexpr const char* kLoadFailed = "DLLの読込に失敗しました。\x01The library could not be loaded.";
constexpr const char* kWrongType = "タイプが違います。\x01This is not a library of the editor.";
constexpr const char* kErrorDash = "エラ－\x01"
                                   "Error";
constexpr const char* kErrorLong = "エラー\x01"
                                   "Error";

// A string the library lacks comes back empty. The size counts the terminating zero, so a size of
// 64 yields at most 63 characters, the longest name the registry accepts.
std::string LibraryString(HINSTANCE lib, UINT id, int size = 256)
{
    std::string s(std::size_t(size), '\0');
    const int n = LoadString(lib, id, s.data(), size);
    s.resize(std::size_t(n > 0 ? n : 0));
    return s;
}

LibraryStrings ReadLibraryStrings(HINSTANCE lib)
{
    LibraryStrings s;
    s.type = LibraryString(lib, 1);
    s.name = LibraryString(lib, 2, 64);
    s.style = LibraryString(lib, 3);
    s.level = LibraryString(lib, 4);
    s.level1 = LibraryString(lib, 5);
    s.level2 = LibraryString(lib, 6);
    s.pos = LibraryString(lib, 7);
    s.count = LibraryString(lib, 16);
    // The count matters only for style "1": a count of "3" reads strings 17, 18 and 19, while any
    // other style reads string 17 alone. The loop stops at kMaxGroupItems, but the count text is
    // kept as found, so RegisterFilterGroup can still refuse one that is too large.
    const int count = s.style == "1" ? std::atoi(s.count.c_str()) : 1;
    for (int j = 0; j < count && j < kMaxGroupItems; ++j) s.items.push_back(LibraryString(lib, UINT(17 + j)));
    return s;
}

// The context is the address of the owner window's handle, as RegisterLibrary passes it. No is the
// default button, so a hasty Enter keeps the registered group.
bool AskReplace(void* context)
{
    const HWND owner = *static_cast<HWND*>(context);
    return ShowMessage(owner, "上書きしますか？\x01Replace it?",
               "既に登録されています。\x01"
               "Already registered.",
               MB_YESNO | MB_DEFBUTTON2 | MB_ICONHAND) == IDYES;
}

// Builds the file dialog's filter list: pairs of label and pattern, each ended by a zero, with one
// more zero closing the list. The zeros are part of the string, so it must be handled by its
// length and not copied as C text.
std::string AddFilters()
{
    std::string f;
    // The libraries are shared objects here: both names are offered.
    for (const char* part : {"追加機能ﾌｧｲﾙ (*.dll)\x01"
                             "Function libraries (*.dll)",
             "*.dll;*.so",
             "すべてのﾌｧｲﾙ (*.*)\x01"
             "All files (*.*)",
             "*.*"}) {
        // Only the labels carry both languages around the \x01 separator and need Text to choose
        // one; the patterns go in as they are.
        f += std::strchr(part, '\x01') ? Text(part) : std::string(part);
        f += '\0';
    }
    return f + '\0';
}

} // namespace

void TEditorFrame::BuildFilterMenus()
{
    const HMENU bar = GetMenu(HWindow);
    const std::vector<FilterGroup> groups = ReadFilterGroups(IniPath());
    // The index in the vector is the group's number and determines its command ids, so the order
    // must stay that of the registry.
    for (std::size_t g = 0; g < groups.size(); ++g) AddGroupToMenu(bar, int(g), groups[g]);
    DrawMenuBar(HWindow);
}

// The library is loaded just to read its strings, which decide whether it is registered as a
// filter group, as the video library or not at all. Every route after a successful load reaches
// the FreeLibrary at the end.
void TEditorFrame::RegisterLibrary(LPCSTR path)
{
    const HINSTANCE lib = LoadLibrary(path);
    if (lib < 32) {
        ShowMessage(HWindow, kLoadFailed, kErrorDash, MB_OK | MB_ICONHAND);
        return;
    }
    const LibraryStrings strings = ReadLibraryStrings(lib);
    const std::string ini = IniPath();
    if (strings.type.empty()) {
        ShowMessage(HWindow, kWrongType, kErrorDash, MB_OK);
    } else if (strings.type == "KVT FILTER") {
        HWND owner = HWindow;
        int g = 0;
        switch (RegisterFilterGroup(ini, strings, path, AskReplace, &owner, g)) {
        // The old group's commands leave the menu before the new ones are added under the same
        // number; otherwise both sets would share ids.
        case RegisterResult::Replaced: RemoveGroupCommands(GetMenu(HWindow), g); [[fallthrough]];
        case RegisterResult::Added:
            // The group is read back from the file instead of being taken from the strings, so the
            // menu shows now what BuildFilterMenus will show at the next start.
            AddGroupToMenu(GetMenu(HWindow), g, ReadFilterGroup(ini, g));
            DrawMenuBar(HWindow);
            break;
        case RegisterResult::BadStrings: ShowMessage(HWindow, kWrongType, kErrorDash, MB_OK); break;
        case RegisterResult::Full:
            ShowMessage(HWindow, "これ以上登録できません。\x01No more libraries can be registered.", kErrorLong,
                MB_OK | MB_ICONHAND);
            break;
        case RegisterResult::WriteFailed:
            ShowMessage(HWindow,
                "設定ファイルに書き込めません。\x01"
                "The editor's settings file could not be written.",
                kErrorLong, MB_OK | MB_ICONHAND);
            break;
        case RegisterResult::Declined: break;
        }
    } else if (strings.type == "KVT VIDEO") {
        RegisterVideoLibrary(path, strings.name);
    } else {
        ShowMessage(HWindow,
            "組み込む必要がないか、タイプが違います。\x01This library need not be added, or is not one of the "
            "editor's.",
            kErrorLong, MB_OK);
    }
    FreeLibrary(lib);
}

// There is room for one video library, so a new one overwrites the old. A stored NAME that is not
// empty is what marks one as registered and brings up the question.
void TEditorFrame::RegisterVideoLibrary(LPCSTR path, const std::string& name)
{
    const std::string ini = IniPath();
    char current[64] = {};
    GetPrivateProfileString("VIDEO CAPTURE", "NAME", "", current, sizeof current, ini.c_str());
    if (current[0]) {
        std::string question = Text("%s \r を変更しますか？\x01Replace %s?");
        const std::size_t at = question.find("%s");
        // The name is put in by text replacement and not by a format call, so a percent sign in it
        // has no effect.
        if (at != std::string::npos) question.replace(at, 2, current);
        if (MessageBox(HWindow, question.c_str(),
                Text("登録されているライブラリーがあります！\x01"
                     "A library is registered already!")
                    .c_str(),
                MB_YESNO | MB_DEFBUTTON2 | MB_ICONHAND) != IDYES)
            return;
    }
    // An empty or unsafe name is stored as the unnamed text. NAME is therefore not left empty, and
    // the next registration still asks before replacing this one.
    const std::string shown = name.empty() || !SafeIniName(name) ? Text("名称不明\x01Unnamed") : name;
    if (!WritePrivateProfileString("VIDEO CAPTURE", "DLL", path, ini.c_str()) ||
        !WritePrivateProfileString("VIDEO CAPTURE", "NAME", shown.c_str(), ini.c_str()))
        ShowMessage(HWindow,
            "設定ファイルに書き込めません。\x01"
            "The editor's settings file could not be written.",
            kErrorLong, MB_OK | MB_ICONHAND);
}

void TEditorFrame::CMAddPlugin(RTMessage)
{
    const std::string filters = AddFilters();
    const std::string title = Text("機能追加\x01"
                                   "Add Function");
    // The dialog returns after each file, so several libraries can be added in a row; cancelling
    // is the way out.
    for (;;) {
        char file[256] = {};
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = HWindow;
        ofn.hInstance = GetInstance();
        ofn.lpstrFilter = filters.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrTitle = title.c_str();
        ofn.lpstrDefExt = "dll";
        ofn.lpstrInitialDir = lpszInstallDir;
        ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
        if (!GetOpenFileName(&ofn)) {
            // GetOpenFileName returns 0 for a cancel and for an error alike; only a cancel leaves
            // the extended error at 0. After an error the message is shown and the dialog opens
            // again.
            if (CommDlgExtendedError() == 0) return; // cancelled
            TDibWindow::CommDlgError(HWindow);
            continue;
        }
        RegisterLibrary(file);
    }
}

// True means that the id belongs to the filter range, even if nothing ran for lack of a document
// or a library. False leaves the id to the caller.
bool TEditorFrame::RunFilterCommand(WORD id)
{
    int g = 0, j = 0;
    if (!SplitFilterCommand(id, g, j)) return false;
    TDibWindow* doc = ActiveDocument();
    if (!doc) return true;
    const std::string ini = IniPath();
    const FilterGroup group = ReadFilterGroup(ini, g);
    // A group that is not in the file reads with an empty location, so there is nothing to load.
    if (group.location.empty()) return true;
    // This comes before CallLibrary, which builds its block from the document as FixChange leaves
    // it.
    doc->FixChange();
    PluginCall call;
    call.library = group.location;
    // The whole command id is passed, so a library with several items can tell which was chosen:
    // 5203 is item 3 of group 2.
    call.value = id;
    const PluginResult r = CallLibrary(*this, *doc, call);
    // The result handle goes on to the document. The mask needs no handling, because a plain call
    // does not return one.
    if (r.image) doc->Filter(r.image);
    RefreshMenu();
    return true;
}
