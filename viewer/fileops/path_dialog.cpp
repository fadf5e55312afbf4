// The directory chooser (INPUTPATH) and the file-name entry (INPUTNAME).
// Both navigate by changing the calling task's current drive and directory,
// so the name INPUTNAME returns is relative to where the user went.
#include <string>
#include <vector>

#include "viewer/fileops/drive_table.h"
#include "viewer/fileops/file_types.h"
#include "viewer/fileops/fileops_entries.h"
#include "viewer/fileops/library_state.h"
#include "viewer/fileops/list_drawing.h"

namespace {

using namespace ts::fileops;

// Limit for the directory label of the name dialog. The directory dialog cuts at FILEOPS_NAMESIZE
// - 1 instead, because there the text is also the result.
constexpr int kShownDirChars = 25;

// The dialog state record, kept by the dialog for its lifetime.
struct PathDialogState {
    LPCSTR title;
    // TypesChanged writes FILEEXT_CHECKED through these pointers, and Cancel does not undo it.
    std::vector<FILEEXT*> types;
    bool directoryMode;
    int levels;       // items of the directory list that are path levels
    int drive;        // index of the current drive in the drive table, or -1
    char text[FILEOPS_NAMESIZE];  // the initial and then the chosen text
    // path[0] has depth 1, since depth 0 is the root. The vector is empty when the root itself is
    // current.
    std::vector<std::string> path;  // the levels below the root
};

// Null until Init has stored the pointer. Messages that can arrive earlier must not dereference
// the result unchecked.
PathDialogState* StateOf(HWND dialog) { return LParamToPtr<PathDialogState>(GetWindowLong(dialog, DWL_USER)); }

LRESULT Item(HWND dialog, int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendDlgItemMessage(dialog, id, msg, wParam, lParam);
}

std::string ItemText(HWND dialog, int id, int index)
{
    // The length leaves out the terminator, so the buffer gets one byte more and is trimmed
    // afterwards. A negative length means there is no such item and gives an empty string.
    const LRESULT length = Item(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return {};
    std::string s(static_cast<std::size_t>(length) + 1, '\0');
    Item(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), PtrToLParam(s.data()));
    s.resize(static_cast<std::size_t>(length));
    return s;
}

// The current directory of the task: false when its drive cannot be read.
bool ReadCurrent(int& drive, std::string& dir)
{
    drive = DosGetDrive();
    char buffer[FILEOPS_PATHSIZE];
    if (DosGetCurDir(drive, buffer, sizeof buffer) != 0) return false;
    dir = buffer;
    const char root[4] = {static_cast<char>('A' + drive - 1), ':', '\\', '\0'};
    // Changing to the directory that is already current alters nothing, but its result tells
    // whether the directory can be reached.
    return DosChDir((std::string(root) + dir).c_str()) == 0;
}

// Tries the current drive, then the first drive in the table that is not removable, and no
// further. If that one fails too, `drive` still holds the drive now current, so Refresh goes on
// with what it has.
void ReadCurrentOrFallBack(int& drive, std::string& dir)
{
    if (ReadCurrent(drive, dir)) return;
    for (const DriveEntry& d : Drives()) {
        if (d.kind == kDriveRemovable) continue;
        // Drive numbers start at 1 while table letters are lower case: 'c' - 'a' + 1 = 3.
        DosSetDrive(d.letter - 'a' + 1);
        if (ReadCurrent(drive, dir)) return;
        break;
    }
}

std::vector<std::string> SplitLevels(const std::string& dir)
{
    std::vector<std::string> names;
    std::string name;
    for (char c : dir) {
        if (c == '\\') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

// ListFiles is given patterns but no directory, so the task's current directory must be set before
// this runs. TypesChanged calls it alone, as new patterns leave the directory list unaffected.
void FillFiles(HWND dialog, const PathDialogState& s)
{
    Item(dialog, kFileList, LB_RESETCONTENT);
    for (const std::string& name : ListFiles(CheckedPatterns(s.types)))
        Item(dialog, kFileList, LB_ADDSTRING, 0, PtrToLParam(name.c_str()));
}

void FillDirectories(HWND dialog, PathDialogState& s, char driveLetter)
{
    Item(dialog, kDirList, LB_RESETCONTENT);
    const int depth = static_cast<int>(s.path.size()) + 1;
    for (const std::string& name : ListSubdirectories()) {
        // The item data goes to the index that LB_ADDSTRING returns, because a sorting list box
        // may not add at the end.
        const LRESULT at = Item(dialog, kDirList, LB_ADDSTRING, 0, PtrToLParam(name.c_str()));
        Item(dialog, kDirList, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(PackDirItem({depth, false})));
    }
    const char root[4] = {static_cast<char>(driveLetter - 'a' + 'A'), ':', '\\', '\0'};
    std::vector<std::string> levels{root};
    levels.insert(levels.end(), s.path.begin(), s.path.end());
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        // LB_INSERTSTRING uses the given position and never sorts, so the levels stay in path
        // order. The subdirectories move down and keep their item data.
        Item(dialog, kDirList, LB_INSERTSTRING, static_cast<WPARAM>(i), PtrToLParam(levels[i].c_str()));
        Item(dialog, kDirList, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(PackDirItem({i, true})));
    }
    s.levels = static_cast<int>(levels.size());
    Item(dialog, kDirList, LB_SETCURSEL, static_cast<WPARAM>(s.levels - 1));
}

// Reads the drive and directory back from DOS rather than trusting the last request. A change that
// failed therefore just shows the place that is still current, which is why EnterDirectory and
// EnterDrive ignore the results of their DOS calls.
void Refresh(HWND dialog)
{
    PathDialogState& s = *StateOf(dialog);
    int drive = 0;
    std::string dir;
    ReadCurrentOrFallBack(drive, dir);
    const char letter = static_cast<char>('a' + drive - 1);
    s.drive = -1;
    for (std::size_t i = 0; i < Drives().size(); ++i)
        if (Drives()[i].letter == letter) s.drive = static_cast<int>(i);
    // An index of -1 clears the selection when the current drive is not in the table.
    Item(dialog, kDriveList, LB_SETCURSEL, static_cast<WPARAM>(s.drive));
    // The mark of the current drive depends on s.drive and not on the item's selection state, so
    // the whole list is repainted.
    InvalidateRect(GetDlgItem(dialog, kDriveList), nullptr, TRUE);

    s.path = SplitLevels(dir);
    const std::string shown = std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":\\" + dir;
    // In directory mode the edit holds the result and follows the navigation. In name mode it
    // holds the user's file name and must survive it, so the path goes to a label.
    if (s.directoryMode) {
        SetDlgItemText(dialog, kEdit, std::string(ts::text::CutDbcsSafe(shown, FILEOPS_NAMESIZE - 1)).c_str());
    } else {
        SetDlgItemText(dialog, kDirText, std::string(ts::text::CutDbcsSafe(shown, kShownDirChars)).c_str());
    }
    FillFiles(dialog, s);
    FillDirectories(dialog, s, letter);
}

void EnterDirectory(HWND dialog)
{
    PathDialogState& s = *StateOf(dialog);
    const LRESULT index = Item(dialog, kDirList, LB_GETCURSEL);
    if (index < 0) return;
    const DirItem item = UnpackDirItem(static_cast<DWORD>(Item(dialog, kDirList, LB_GETITEMDATA, static_cast<WPARAM>(index))));
    if (item.level) {
        std::string target = "\\";
        // Builds an absolute path from the root: with levels A, B and C, the item at depth 2 gives
        // "\A\B", and depth 0 leaves "\".
        for (int i = 0; i < item.depth && i < static_cast<int>(s.path.size()); ++i)
            target += (i ? "\\" : "") + s.path[i];
        DosChDir(target.c_str());
    } else {
        // A subdirectory is named relative to the current directory, which is the one the list was
        // filled from.
        DosChDir(ItemText(dialog, kDirList, static_cast<int>(index)).c_str());
    }
    Refresh(dialog);
}

void EnterDrive(HWND dialog)
{
    const LRESULT index = Item(dialog, kDriveList, LB_GETCURSEL);
    if (index < 0 || index >= static_cast<LRESULT>(Drives().size())) return;
    DosSetDrive(Drives()[static_cast<std::size_t>(index)].letter - 'a' + 1);
    Refresh(dialog);
}

// Row i must stand for s.types[i], so the list box has to keep the order in which Init added the
// rows.
void TypesChanged(HWND dialog)
{
    PathDialogState& s = *StateOf(dialog);
    for (std::size_t i = 0; i < s.types.size(); ++i) {
        if (Item(dialog, kTypeList, LB_GETSEL, static_cast<WPARAM>(i)) > 0)
            s.types[i]->wFlags |= FILEEXT_CHECKED;
        else
            s.types[i]->wFlags &= static_cast<WORD>(~FILEEXT_CHECKED);
    }
    FillFiles(dialog, s);
}

void Accept(HWND dialog)
{
    PathDialogState& s = *StateOf(dialog);
    const HWND focus = GetFocus();
    // The Enter key also arrives as IDOK. While one of these lists has the focus it opens the
    // selected item instead of closing the dialog.
    if (focus && focus == GetDlgItem(dialog, kDirList)) return EnterDirectory(dialog);
    if (focus && focus == GetDlgItem(dialog, kDriveList)) return EnterDrive(dialog);
    char text[FILEOPS_NAMESIZE];
    if (GetDlgItemText(dialog, kEdit, text, sizeof text) <= 0) return;
    lstrcpyn(s.text, text, sizeof s.text);
    EndDialog(dialog, FILEOPS_OK);
}

void UpdateOk(HWND dialog)
{
    // One character and the terminator are enough to tell whether the edit is empty.
    char text[2];
    EnableWindow(GetDlgItem(dialog, IDOK), GetDlgItemText(dialog, kEdit, text, sizeof text) > 0);
}

BOOL Init(HWND dialog, LPARAM param)
{
    // Must come first: Refresh and the handlers of notifications raised while the controls are
    // filled fetch the state from here.
    SetWindowLong(dialog, DWL_USER, param);
    PathDialogState& s = *StateOf(dialog);
    for (const DriveEntry& d : Drives()) {
        // Drive rows are added in table order; EnterDrive and DrawItem use the row number as an
        // index into Drives().
        const char name[3] = {d.letter, ':', '\0'};
        Item(dialog, kDriveList, LB_ADDSTRING, 0, PtrToLParam(name));
    }
    for (std::size_t i = 0; i < s.types.size(); ++i) {
        Item(dialog, kTypeList, LB_ADDSTRING, 0, PtrToLParam(s.types[i]->lpExt));
        if (s.types[i]->wFlags & FILEEXT_CHECKED) Item(dialog, kTypeList, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    if (s.title) SetWindowText(dialog, s.title);
    Item(dialog, kEdit, EM_LIMITTEXT, FILEOPS_NAMESIZE - 1);
    if (!s.directoryMode) SetDlgItemText(dialog, kEdit, s.text);
    Refresh(dialog);
    UpdateOk(dialog);
    return TRUE;
}

void DrawItem(HWND dialog, const DRAWITEMSTRUCT& di)
{
    const PathDialogState* state = StateOf(dialog);
    // An itemID of -1 asks for the focus of an empty list, so there is no item to draw.
    if (di.itemID == static_cast<UINT>(-1) || !state) return;
    const PathDialogState& s = *state;
    switch (di.CtlID) {
    case kFileList: return DrawFileItem(di, s.directoryMode);
    case kDirList: return DrawDirItem(di);
    case kDriveList:
        if (di.itemID < Drives().size())
            DrawDriveItem(di, Drives()[di.itemID].kind, static_cast<int>(di.itemID) == s.drive);
        return;
    case kTypeList: return DrawTypeItem(di);
    }
}

void Command(HWND dialog, WORD id, WORD code)
{
    const PathDialogState& s = *StateOf(dialog);
    switch (id) {
    case IDOK: return Accept(dialog);
    case IDCANCEL: EndDialog(dialog, FILEOPS_CANCEL); return;
    case kEdit:
        if (code == EN_CHANGE) UpdateOk(dialog);
        return;
    case kDirList:
        if (code == LBN_DBLCLK) EnterDirectory(dialog);
        return;
    case kDriveList:
        if (code == LBN_DBLCLK) EnterDrive(dialog);
        return;
    case kTypeList:
        if (code == LBN_SELCHANGE) TypesChanged(dialog);
        return;
    case kFileList:
        // In directory mode the files are shown for orientation only, and clicks on them do
        // nothing.
        if (s.directoryMode) return;
        if (code == LBN_SELCHANGE) {
            const LRESULT index = Item(dialog, kFileList, LB_GETCURSEL);
            if (index >= 0) SetDlgItemText(dialog, kEdit, ItemText(dialog, kFileList, static_cast<int>(index)).c_str());
        } else if (code == LBN_DBLCLK) {
            SetFocus(GetDlgItem(dialog, kEdit));
            // Accept reads the edit and not the list, so this relies on the name LBN_SELCHANGE put
            // there.
            Accept(dialog);
        }
        return;
    }
}

// The state can live on the stack because DialogBoxParam returns only after the dialog has ended.
// `buffer` must hold FILEOPS_NAMESIZE bytes and is written only on OK; a dialog that cannot be
// created counts as cancelled. The drive and directory the user went to stay current either way.
std::int16_t Run(HWND owner, LPCSTR title, LPSTR buffer, FILEEXT FAR* list, bool directoryMode)
{
    if (!buffer) return FILEOPS_CANCEL;
    PathDialogState s{title, ListEntries(list), directoryMode, 0, -1, {}, {}};
    if (!directoryMode) lstrcpyn(s.text, buffer, sizeof s.text);
    const int result = DialogBoxParam(Lib().instance, DialogResource(directoryMode ? kPathDialog : kNameDialog),
                                      owner, IPPROC, PtrToLParam(&s));
    if (result != FILEOPS_OK) return FILEOPS_CANCEL;
    lstrcpyn(buffer, s.text, FILEOPS_NAMESIZE);
    return FILEOPS_OK;
}

} // namespace

BOOL IPPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: return Init(dialog, lParam);
    // Sent while the owner-drawn lists are being created, before WM_INITDIALOG, so it must not use
    // the state.
    case WM_MEASUREITEM:
        LParamToPtr<MEASUREITEMSTRUCT>(lParam)->itemHeight = kItemHeight;
        return TRUE;
    case WM_DRAWITEM:
        DrawItem(dialog, *LParamToPtr<DRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_COMMAND:
        // In 16-bit Windows wParam is the control's id and the notification code is the high word
        // of lParam.
        Command(dialog, static_cast<WORD>(wParam), HIWORD(static_cast<DWORD>(lParam)));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, FILEOPS_CANCEL);
        return TRUE;
    }
    return FALSE;
}

// The incoming contents of `path` are ignored: the dialog opens at the current directory.
std::int16_t INPUTPATH(HWND owner, LPCSTR title, LPSTR path, FILEEXT FAR* list)
{
    return Run(owner, title, path, list, true);
}

std::int16_t INPUTNAME(HWND owner, LPCSTR title, LPSTR name, FILEEXT FAR* list)
{
    return Run(owner, title, name, list, false);
}
