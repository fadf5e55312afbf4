// The open and save dialogs: our standard template or the program's, the
// lists from the drive map, filters, the hook, and the checks on OK.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/kernel/text.h"
#include "platform/rc/templates.h"
#include "platform/user/dialog_state.h"

namespace ts::user {

namespace {

// Runs the file dialogs modally. Run checks the caller's OPENFILENAME, picks a template and keeps
// a FileDialog on its stack; FileDlgProc receives its address with WM_INITDIALOG and afterwards
// finds it by window handle through Open(). Init fills the controls, then Command turns
// notifications into a new directory, a new pattern or a call of Accept. Accept checks the typed
// name, and Deliver writes the results into the caller's structure and ends the dialog. The error
// code is kept per thread and stays 0 after a success or a cancel, so a caller can tell a cancel
// from a failure.
thread_local DWORD t_lastError = 0;

// State of one running dialog. It lives in Run's stack frame, so pointers to it hold only until
// the modal call returns; ofn is borrowed from the caller.
struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::string dir;  // "C:\PIC", no trailing backslash but for a root "C:\"
    // Command uses the file type combo's selection directly as an index here, so the combo has to
    // keep the order in which Init added the descriptions.
    std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
    // What the file list shows. It may hold several patterns parted by semicolons, and a wildcard
    // typed by the user replaces it.
    std::string pattern = "*.*";
};

// Entries are added on WM_INITDIALOG and erased on WM_NCDESTROY; the pointers are not owned.
std::map<HWND, FileDialog*>& Open()
{
    static std::map<HWND, FileDialog*> m;
    return m;
}

bool Dbcs() { return kernel::DbcsEnabled(); }

// Splits zero-terminated strings that come in pairs and end with an empty one:
// "Text\0*.txt\0All\0*.*\0\0" gives two pairs. A null pointer gives none, and a last description
// without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> FiltersOf(LPCSTR f)
{
    std::vector<std::pair<std::string, std::string>> out;
    while (f && *f) {
        std::string description = f;
        f += description.size() + 1;
        if (!*f) break;
        std::string pattern = f;
        f += pattern.size() + 1;
        out.emplace_back(description, pattern);
    }
    return out;
}

std::string Join(const std::string& dir, const std::string& name)
{
    // A root already ends in a backslash: "C:\" and "A.TXT" give "C:\A.TXT", while "C:\PIC" gets
    // one added.
    return dir.empty() || dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// A failed attribute query makes both this and Exists false, so a false result here does not mean
// that a file is there.
bool IsDirectory(const std::string& dos)
{
    BYTE attrib = 0;
    return DosGetAttributes(dos.c_str(), &attrib) == 0 && (attrib & FA_DIREC);
}

bool Exists(const std::string& dos)
{
    BYTE attrib = 0;
    return DosGetAttributes(dos.c_str(), &attrib) == 0 && !(attrib & FA_DIREC);
}

std::string CurrentDir()
{
    char cur[144] = {};
    DosGetCurDir(0, cur, sizeof cur);
    // Drives count from 1, so 3 gives 'C'. At a root cur is empty and the result is "C:\", the one
    // form of dir that keeps its trailing backslash.
    std::string d = std::string(1, static_cast<char>('A' + DosGetDrive() - 1)) + ":\\" + cur;
    return d;
}

// A full DOS path for `name` typed in the dialog showing `dir`.
std::string Resolve(const std::string& dir, const std::string& name)
{
    if (name.size() >= 2 && name[1] == ':') return name;
    // A path from the root takes the drive of dir: "\WIN\A.TXT" typed in "C:\PIC" becomes
    // "C:\WIN\A.TXT". This needs dir to begin with a drive letter and a colon.
    if (!name.empty() && name[0] == '\\') return dir.substr(0, 2) + name;
    return Join(dir, name);
}

// Brings the controls in line with d.dir and d.pattern, so it has to run after either changes.
// Each control is looked up first, because a program's own template may leave it out.
void Refill(HWND dlg, FileDialog& d)
{
    SetDlgItemText(dlg, kIdDirText, d.dir.c_str());
    if (HWND l = GetDlgItem(dlg, kIdFileList)) {
        SendMessage(l, LB_RESETCONTENT, 0, 0);
        // A filter may name several patterns ("*.bmp;*.dib"): the files of each.
        std::size_t at = 0;
        while (at <= d.pattern.size()) {
            // std::min turns "not found" into the end of the string. For "*.bmp;*.dib" the pieces
            // are 0 to 5 and 6 to 11, then at becomes 12 and the loop ends.
            std::size_t end = std::min(d.pattern.find(';', at), d.pattern.size());
            std::string files = Join(d.dir, d.pattern.substr(at, end - at));
            // LB_DIR adds to the list, so the patterns pile up after the single reset. An empty
            // piece, as after a trailing semicolon, is skipped.
            if (end > at) SendMessage(l, LB_DIR, DDL_READWRITE, PtrToLParam(files.c_str()));
            at = end + 1;
        }
    }
    std::string all = Join(d.dir, "*.*");
    if (HWND l = GetDlgItem(dlg, kIdDirList)) {
        SendMessage(l, LB_RESETCONTENT, 0, 0);
        SendMessage(l, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, PtrToLParam(all.c_str()));
    }
    if (HWND c = GetDlgItem(dlg, kIdDrives)) {
        // Drives are listed in the form "[-c-]", in lower case, so the entry to select is built
        // the same way from the first letter of dir.
        std::string now = std::string("[-") + static_cast<char>(std::tolower(static_cast<unsigned char>(d.dir[0]))) + "-]";
        SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam(now.c_str()));
    }
}

void Init(HWND dlg, FileDialog& d)
{
    OPENFILENAME& o = *d.ofn;
    d.filters = FiltersOf(o.lpstrFilter);
    if (HWND c = GetDlgItem(dlg, kIdFileTypes)) {
        for (const auto& f : d.filters) SendMessage(c, CB_ADDSTRING, 0, PtrToLParam(f.first.c_str()));
    }
    // nFilterIndex counts from 1, and 0 also means the first filter. With three filters, 3 picks
    // the last and 4 falls back to the first.
    DWORD index = o.nFilterIndex ? o.nFilterIndex - 1 : 0;
    if (index >= d.filters.size()) index = 0;
    if (!d.filters.empty()) {
        d.pattern = d.filters[index].second;
        SendDlgItemMessage(dlg, kIdFileTypes, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    std::string file = o.lpstrFile ? o.lpstrFile : "";
    d.dir = o.lpstrInitialDir && *o.lpstrInitialDir ? std::string(o.lpstrInitialDir) : CurrentDir();
    std::string full;
    if (kernel::FullDosPath(d.dir, full)) d.dir = full;
    // "C:\PIC\" loses its last backslash; "C:\" is only three characters long and keeps it.
    if (d.dir.size() > 3 && d.dir.back() == '\\') d.dir.pop_back();
    // The drive list is filled once, here. Refill only selects in it, so this must come before the
    // Refill below.
    if (HWND c = GetDlgItem(dlg, kIdDrives)) SendMessage(c, CB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, PtrToLParam("*.*"));
    SetDlgItemText(dlg, kIdFileName, file.empty() || HasWildcard(file) ? d.pattern.c_str() : file.c_str());
    if (o.lpstrTitle) SetWindowText(dlg, o.lpstrTitle);
    if (o.Flags & OFN_HIDEREADONLY)
        if (HWND c = GetDlgItem(dlg, kIdReadOnly)) ShowWindow(c, SW_HIDE);
    if (!(o.Flags & OFN_SHOWHELP))
        if (HWND c = GetDlgItem(dlg, kIdHelp)) ShowWindow(c, SW_HIDE);
    // The box carries the flag even while hidden: Deliver copies its state back into Flags.
    CheckDlgButton(dlg, kIdReadOnly, (o.Flags & OFN_READONLY) ? 1 : 0);
    Refill(dlg, d);
}

// Moves the dialog to another directory. When the path is not valid or not a directory nothing
// changes; otherwise the name field goes back to the pattern and loses what was typed.
void ChangeDir(HWND dlg, FileDialog& d, const std::string& to)
{
    std::string full;
    if (!kernel::FullDosPath(to, full) || !IsDirectory(full)) return;
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    d.dir = full;
    SetDlgItemText(dlg, kIdFileName, d.pattern.c_str());
    Refill(dlg, d);
}

// Ends the dialog either way: with TRUE once the results are written, with FALSE when the path and
// its terminating zero do not fit the caller's buffer.
bool Deliver(HWND dlg, FileDialog& d, const std::string& path)
{
    OPENFILENAME& o = *d.ofn;
    if (!o.lpstrFile || path.size() + 1 > o.nMaxFile) {
        t_lastError = FNERR_BUFFERTOOSMALL;
        if (o.lpstrFile && o.nMaxFile >= 2) {
            // The size needed, terminator included, goes into the first two bytes of the buffer as
            // a 16-bit number, so a caller can try again with a larger one.
            std::uint16_t need = static_cast<std::uint16_t>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(o.lpstrFile, &need, 2);
        }
        EndDialog(dlg, FALSE);
        return false;
    }
    std::strcpy(o.lpstrFile, path.c_str());
    // For "C:\PIC\A.BMP" the last backslash is at 6, so the name starts at 7 and the extension at
    // 9. Without a dot the extension offset points at the terminating zero.
    std::size_t slash = path.find_last_of("\\:");
    std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    o.nFileOffset = static_cast<UINT>(nameAt);
    std::size_t dot = path.find('.', nameAt);
    o.nFileExtension = static_cast<UINT>(dot == std::string::npos ? path.size() : dot + 1);
    if (o.lpstrFileTitle && o.nMaxFileTitle > 0) lstrcpyn(o.lpstrFileTitle, path.c_str() + nameAt, static_cast<int>(o.nMaxFileTitle));
    LRESULT sel = SendDlgItemMessage(dlg, kIdFileTypes, CB_GETCURSEL, 0, 0);
    // Back to counting from 1. Without the combo or a selection the caller's index stays as it
    // was.
    if (GetDlgItem(dlg, kIdFileTypes) && sel >= 0) o.nFilterIndex = static_cast<DWORD>(sel) + 1;
    if (IsDlgButtonChecked(dlg, kIdReadOnly)) o.Flags |= OFN_READONLY;
    else o.Flags &= ~OFN_READONLY;
    if (!(o.Flags & OFN_NOCHANGEDIR)) {
        DosSetDrive(std::toupper(static_cast<unsigned char>(d.dir[0])) - 'A' + 1);
        DosChDir(d.dir.c_str());
    }
    t_lastError = 0;
    EndDialog(dlg, TRUE);
    return true;
}

// The dialog's own texts: the Japanese ones are written here in UTF-8 and
// shown in code page 932, converted once.
const char* Text(const char* jp, const char* en)
{
    if (!Dbcs()) return en;
    static std::map<const char*, std::string> converted;
    // The cache looks up the address of jp, not its characters, so callers must pass string
    // literals. Entries are never erased, which keeps the returned pointers valid.
    auto it = converted.find(jp);
    if (it == converted.end()) {
        std::string sjis;
        // A text that cannot be converted is shown in English, and that choice is cached too.
        if (!text::Utf8ToSjis(jp, sjis)) sjis = en;
        it = converted.emplace(jp, std::move(sjis)).first;
    }
    return it->second.c_str();
}

// Reads the typed name as a wildcard first, then as a directory, and only then as a file. Each
// failed check returns without ending the dialog, so the user can correct the name.
void Accept(HWND dlg, FileDialog& d)
{
    char typed[260];
    GetDlgItemText(dlg, kIdFileName, typed, sizeof typed);
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return;
    if (HasWildcard(name)) {
        // "D:\ART\*.BMP" is cut after position 6: ChangeDir gets "D:\ART\" and "*.BMP" stays as
        // the pattern.
        std::size_t cut = name.find_last_of("\\:");
        if (cut != std::string::npos) {
            ChangeDir(dlg, d, Resolve(d.dir, name.substr(0, cut + 1)));
            name = name.substr(cut + 1);
        }
        // Set after ChangeDir, which writes the old pattern into the name field. If the directory
        // was refused, the new pattern applies to the current one.
        d.pattern = name;
        SetDlgItemText(dlg, kIdFileName, name.c_str());
        Refill(dlg, d);
        return;
    }
    std::string path = Resolve(d.dir, name);
    if (IsDirectory(path)) {
        ChangeDir(dlg, d, path);
        return;
    }
    std::size_t nameAt = path.find_last_of("\\:") + 1;
    const OPENFILENAME& o = *d.ofn;
    // Only a dot in the name part counts, so a directory name with a dot does not keep the default
    // extension away. "A" becomes "A.TXT" for "TXT"; "A." stays as typed.
    if (o.lpstrDefExt && *o.lpstrDefExt && path.find('.', nameAt) == std::string::npos) path += std::string(".") + o.lpstrDefExt;
    std::string full;
    if (!kernel::FullDosPath(path, full)) {
        MessageBox(dlg, Text("ファイル名が正しくありません。", "The file name is not valid."), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // DOS names: the path comes back in capitals, as the directory lists it.
    path = text::Upper(full);
    std::string dirOf = path.substr(0, path.find_last_of('\\') + 1);
    // OFN_FILEMUSTEXIST asks for the directory too, so a missing directory is reported as such and
    // not as a missing file.
    if ((o.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsDirectory(dirOf)) {
        MessageBox(dlg, (path + Text("\rパスが見つかりません。", "\rThe path does not exist.")).c_str(), nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool exists = Exists(path);
    // A save dialog does not refuse a new name, even when OFN_FILEMUSTEXIST is set.
    if (!d.save && (o.Flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBox(dlg, (path + Text("\rファイルが見つかりません。", "\rThe file does not exist.")).c_str(), nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (d.save && (o.Flags & OFN_OVERWRITEPROMPT) && exists) {
        std::string q = path + Text("は既に存在します。\r上書きしますか?", " already exists.\rDo you want to replace it?");
        if (MessageBox(dlg, q.c_str(), o.lpstrTitle, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    }
    Deliver(dlg, d, path);
}

void Command(HWND dlg, FileDialog& d, WPARAM id, WORD code)
{
    switch (id) {
    case IDOK: Accept(dlg, d); return;
    case IDCANCEL:
        t_lastError = 0;
        EndDialog(dlg, FALSE);
        return;
    case kIdFileList:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            char name[160];
            LRESULT sel = SendDlgItemMessage(dlg, kIdFileList, LB_GETCURSEL, 0, 0);
            // LB_GETTEXT returns the length, so errors and empty entries leave the name field
            // alone.
            if (sel >= 0 && SendDlgItemMessage(dlg, kIdFileList, LB_GETTEXT, static_cast<WPARAM>(sel), PtrToLParam(name)) > 0)
                SetDlgItemText(dlg, kIdFileName, name);
            // A double click goes through the same checks as OK, on the name just put into the
            // field.
            if (code == LBN_DBLCLK) Accept(dlg, d);
        }
        return;
    case kIdDirList:
        if (code == LBN_DBLCLK) {
            char entry[160];
            LRESULT sel = SendDlgItemMessage(dlg, kIdDirList, LB_GETCURSEL, 0, 0);
            if (sel >= 0 && SendDlgItemMessage(dlg, kIdDirList, LB_GETTEXT, static_cast<WPARAM>(sel), PtrToLParam(entry)) > 2) {
                std::string e = entry;
                // Strips the brackets: "[SUB]" has 5 characters and gives the 3 of "SUB". "[..]"
                // gives "..", and ChangeDir has FullDosPath work out the parent.
                ChangeDir(dlg, d, Join(d.dir, e.substr(1, e.size() - 2)));
            }
        }
        return;
    case kIdFileTypes:
        if (code == CBN_SELCHANGE) {
            LRESULT sel = SendDlgItemMessage(dlg, kIdFileTypes, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && static_cast<std::size_t>(sel) < d.filters.size()) {
                d.pattern = d.filters[static_cast<std::size_t>(sel)].second;
                SetDlgItemText(dlg, kIdFileName, d.pattern.c_str());
                Refill(dlg, d);
            }
        }
        return;
    case kIdDrives:
        if (code == CBN_SELCHANGE) {
            char entry[16];
            LRESULT sel = SendDlgItemMessage(dlg, kIdDrives, CB_GETCURSEL, 0, 0);
            // In "[-d-]" the letter is at index 2, which leads to the root "D:\".
            if (sel >= 0 && SendDlgItemMessage(dlg, kIdDrives, CB_GETLBTEXT, static_cast<WPARAM>(sel), PtrToLParam(entry)) >= 4)
                ChangeDir(dlg, d, std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(entry[2])))) + ":\\");
        }
        return;
    default: return;
    }
}

BOOL FileDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    FileDialog* d = nullptr;
    if (msg == WM_INITDIALOG) {
        d = LParamToPtr<FileDialog>(lParam);
        // Registered before Init, so that notifications sent while the controls are being filled
        // already find their state.
        Open()[dlg] = d;
    } else {
        auto it = Open().find(dlg);
        // Messages that arrive before WM_INITDIALOG have no state yet and get the default
        // handling.
        if (it == Open().end()) return FALSE;
        d = it->second;
    }
    const OPENFILENAME& o = *d->ofn;
    LPOFNHOOKPROC hook = (o.Flags & OFN_ENABLEHOOK) ? o.lpfnHook : nullptr;
    if (msg == WM_INITDIALOG) {
        // Runs before the hook, so the hook sees filled controls and can still change them.
        Init(dlg, *d);
        // The hook gets the caller's own structure.
        return hook ? static_cast<BOOL>(hook(dlg, msg, wParam, PtrToLParam(d->ofn))) : TRUE;
    }
    if (msg == WM_NCDESTROY) {
        // The FileDialog goes away with Run's frame, so no entry may outlive the window.
        Open().erase(dlg);
        return FALSE;
    }
    // A nonzero answer from the hook stops our own handling, so a hook can hold back OK.
    if (hook && hook(dlg, msg, wParam, lParam)) return TRUE;
    if (msg == WM_COMMAND) {
        Command(dlg, *d, wParam, HIWORD(static_cast<DWORD>(lParam)));
        return TRUE;
    }
    return FALSE;
}

// Our own template, with the standard ids; labels in the system's language.
rc::Bytes StandardTemplate(bool save)
{
    using rc::ControlClass;
    rc::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 20;
    t.y = 20;
    t.cx = 280;
    t.cy = 140;
    t.caption = save ? Text("名前を付けて保存", "Save As") : Text("ファイルを開く", "Open");
    auto add = [&](ControlClass c, int id, DWORD style, int x, int y, int cx, int cy, const char* text = "") {
        rc::DialogControl k;
        k.classCode = c;
        k.id = static_cast<std::uint16_t>(id);
        k.style = WS_CHILD | WS_VISIBLE | style;
        k.x = static_cast<std::int16_t>(x);
        k.y = static_cast<std::int16_t>(y);
        k.cx = static_cast<std::int16_t>(cx);
        k.cy = static_cast<std::int16_t>(cy);
        k.text = rc::NameOrId::Name(text);
        t.controls.push_back(k);
    };
    // LBS_NOTIFY makes the lists send the selection and double click codes that Command waits for.
    const DWORD list = LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    add(ControlClass::Static, 1090, SS_LEFT, 6, 6, 90, 9, Text("ファイル名(&N):", "File &Name:"));
    add(ControlClass::Edit, kIdFileName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 90, 12);
    add(ControlClass::ListBox, kIdFileList, list, 6, 32, 90, 68);
    add(ControlClass::Static, 1089, SS_LEFT, 6, 104, 90, 9, Text("ファイルの種類(&T):", "List Files of &Type:"));
    // The height of 60 counts the opened list as well; the combo box shrinks its own window to the
    // face.
    add(ControlClass::ComboBox, kIdFileTypes, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 114, 90, 60);
    add(ControlClass::Static, -1, SS_LEFT, 110, 6, 92, 9, Text("ディレクトリ(&D):", "&Directories:"));
    // SS_NOPREFIX shows an ampersand in a directory name as it is.
    add(ControlClass::Static, kIdDirText, SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9);
    add(ControlClass::ListBox, kIdDirList, list, 110, 32, 92, 68);
    add(ControlClass::Static, 1091, SS_LEFT, 110, 104, 92, 9, Text("ドライブ(&V):", "Dri&ves:"));
    add(ControlClass::ComboBox, kIdDrives, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 110, 114, 92, 60);
    add(ControlClass::Button, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 214, 6, 56, 14, "OK");
    add(ControlClass::Button, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 214, 24, 56, 14, Text("キャンセル", "Cancel"));
    // This button and the check box below are always in the template; Init hides them according to
    // the caller's flags.
    add(ControlClass::Button, kIdHelp, BS_PUSHBUTTON | WS_TABSTOP, 214, 46, 56, 14, Text("ヘルプ(&H)", "&Help"));
    add(ControlClass::Button, kIdReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP, 214, 68, 60, 12, Text("読取専用(&R)", "&Read Only"));
    return rc::WriteDialog(t);
}

BOOL Run(LPOPENFILENAME ofn, bool save)
{
    t_lastError = 0;
    if (!ofn) return FALSE;
    if (ofn->lStructSize != sizeof(OPENFILENAME)) {
        t_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
        t_lastError = CDERR_NOHOOK;
        return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    int r;
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        // Looked up beforehand so that a missing template gets its own error code and not the
        // general one for a dialog that failed to open.
        if (!kernel::FindResourceEntry(ofn->hInstance, ofn->lpTemplateName, MAKEINTRESOURCE(RT_DIALOG))) {
            t_lastError = CDERR_FINDRESFAILURE;
            return FALSE;
        }
        r = DialogBoxParam(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, FileDlgProc, PtrToLParam(&d));
    } else {
        rc::Bytes t = StandardTemplate(save);
        // The template bytes are a local variable and last until the modal call returns.
        r = DialogBoxIndirectParam(0, t.data(), static_cast<DWORD>(t.size()), ofn->hwndOwner, FileDlgProc, PtrToLParam(&d));
    }
    if (r == -1) {
        t_lastError = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    return r == TRUE;
}

} // namespace

} // namespace ts::user

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return ts::user::Run(ofn, false); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return ts::user::Run(ofn, true); }
DWORD CommDlgExtendedError() { return ts::user::t_lastError; }
