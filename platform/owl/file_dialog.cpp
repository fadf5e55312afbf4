/*
 * Lets the user pick a file by typing a name or browsing two lists. FileSpec is the shared state:
 * it holds the name or pattern that UpdateListBoxes lists and SelectFileName shows in the edit, in
 * that order, because listing may shorten it. The response table sends notifications of the edit
 * and the lists to the handlers. Accepting goes through Ok to CanClose, which either browses on
 * and refuses to close or stores the full path for the caller.
 */
#include "platform/owl/file_dialog.h"

#include <cstring>
#include <string>

DEFINE_RESPONSE_TABLE(TFileDialog, TDialog)
    EV_CHILD_NOTIFY(ID_FNAME, TFileDialog::HandleFName),
    EV_CHILD_NOTIFY(ID_FLIST, TFileDialog::HandleFList),
    EV_CHILD_NOTIFY(ID_DLIST, TFileDialog::HandleDList),
END_RESPONSE_TABLE(TFileDialog, TDialog);

namespace {

bool hasWildcards(const char* s) { return std::strpbrk(s, "*?") != nullptr; }

} // namespace

TFileDialog::TFileDialog(TWindowsObject* parent, LPCSTR templateName, LPSTR filePath, TModule* module)
    : TDialog(parent, templateName ? templateName : MAKEINTRESOURCE(SD_FILEOPEN), module), FilePath(filePath)
{
    if (FilePath && *FilePath) lstrcpyn(FileSpec, FilePath, sizeof FileSpec);
}

void TFileDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SendDlgItemMsg(ID_FNAME, EM_LIMITTEXT, kFileDialogPathSize - 1, 0);
    UpdateListBoxes();
    SelectFileName();
}

// Lists the files of FileSpec's pattern, and the directories and drives.
void TFileDialog::UpdateListBoxes()
{
    char listed[kFileDialogPathSize];
    // DlgDirList rewrites its argument, so it gets a copy, and FileSpec changes only on success.
    // It also makes the listed directory current, which is why the "*.*" call after it lists that
    // directory's subdirectories.
    lstrcpyn(listed, FileSpec, sizeof listed);
    if (DlgDirList(HWindow, listed, ID_FLIST, ID_FPATH, 0)) {
        lstrcpyn(FileSpec, listed, sizeof FileSpec);
        char dirs[] = "*.*";
        DlgDirList(HWindow, dirs, ID_DLIST, 0, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
    }
    GetDlgItemText(HWindow, ID_FPATH, PathName, sizeof PathName);
}

void TFileDialog::SelectFileName()
{
    SetDlgItemText(HWindow, ID_FNAME, FileSpec);
    // Selects the whole text, so that typing replaces it.
    SendDlgItemMsg(ID_FNAME, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
}

// Accepts the current name: a pattern or a directory only updates the lists.
BOOL TFileDialog::CanClose()
{
    char name[kFileDialogPathSize];
    GetDlgItemText(HWindow, ID_FNAME, name, sizeof name);
    if (!*name) return FALSE;
    std::string full;
    BYTE attributes = 0;
    bool isDirectory = !hasWildcards(name) && ts::kernel::FullDosPath(name, full) &&
                       DosGetAttributes(full.c_str(), &attributes) == 0 && (attributes & FA_DIREC);
    if (hasWildcards(name) || isDirectory) {
        // A directory is turned into a pattern for its contents: "SUB" becomes "SUB\*.*".
        std::string listed = isDirectory ? std::string(name) + "\\*.*" : std::string(name);
        lstrcpyn(FileSpec, listed.c_str(), sizeof FileSpec);
        UpdateListBoxes();
        SelectFileName();
        return FALSE;
    }
    // A path too long for the buffer is refused rather than cut. The file need not exist, and
    // FilePath must have room for kFileDialogPathSize bytes.
    if (!ts::kernel::FullDosPath(name, full) || full.size() >= kFileDialogPathSize) return FALSE;
    if (FilePath) lstrcpyn(FilePath, full.c_str(), kFileDialogPathSize);
    return TRUE;
}

void TFileDialog::HandleFName(RTMessage msg)
{
    if (msg.LP.Hi == EN_CHANGE) {
        char name[2];
        // OK is enabled only while the edit has text, in step with CanClose, which refuses an
        // empty name.
        EnableWindow(GetDlgItem(HWindow, IDOK), GetDlgItemText(HWindow, ID_FNAME, name, sizeof name) > 0);
    }
}

void TFileDialog::HandleFList(RTMessage msg)
{
    char name[kFileDialogPathSize];
    if (msg.LP.Hi == LBN_SELCHANGE || msg.LP.Hi == LBN_DBLCLK) {
        if (DlgDirSelect(HWindow, name, ID_FLIST)) return;  // not a file
        SetDlgItemText(HWindow, ID_FNAME, name);
        // Ok reads the name back from the edit through CanClose, so the edit must be set first.
        if (msg.LP.Hi == LBN_DBLCLK) Ok(msg);
    }
}

void TFileDialog::HandleDList(RTMessage msg)
{
    char name[kFileDialogPathSize];
    if (msg.LP.Hi == LBN_DBLCLK && DlgDirSelect(HWindow, name, ID_DLIST)) {
        // A directory or a drive: go there, keeping the file pattern.
        const char* pattern = std::strrchr(FileSpec, '\\');
        // DlgDirSelect ends a directory with a backslash and a drive with a colon, so the pattern
        // can follow directly: "SUB\" and "*.TXT" give "SUB\*.TXT".
        std::string listed = std::string(name) + (pattern ? pattern + 1 : FileSpec);
        lstrcpyn(FileSpec, listed.c_str(), sizeof FileSpec);
        UpdateListBoxes();
        SelectFileName();
    }
}
