// The dialog-item calls: texts and numbers of controls, check marks, radio
// groups, messages by id, and file lists by pattern.
#include <cstdio>
#include <cstring>

#include "platform/user/dialog_state.h"

namespace ts::user {

// Accepts leading blanks, a minus sign if signed, and then nothing but digits to the end: " -12"
// gives -12, while "12a", "+5" and a lone "-" fail. value is written on success alone.
bool ParseDialogInt(std::string_view text, bool isSigned, long& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size()) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > 65536) return false;  // past every range; stops the growth
    }
    if (negative) v = -v;
    // The limits are those of 16 bits, so "40000" is good unsigned and fails signed.
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535) return false;
    value = v;
    return true;
}

} // namespace ts::user

using namespace ts::user;

// A missing control gives 0, which the caller cannot tell from a control that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND c = GetDlgItem(dialog, id)) SetWindowText(c, text ? text : "");
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // The caller gets an empty string, not old buffer contents, when the control does not
        // exist.
        buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    // The value is read as 16 bits for its sign: 65535 is shown as "-1" when signed and as "65535"
    // when not.
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
    else std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL FAR* translated, BOOL isSigned)
{
    // Set to FALSE at the start so that each early return reports failure; this is how a caller
    // tells a real 0 from an unreadable text.
    if (translated) *translated = FALSE;
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    char text[64];
    int n = GetWindowText(c, text, sizeof text);
    // A text longer than the buffer is refused as a whole, or its first 63 characters could pass
    // for the number.
    if (GetWindowTextLength(c) >= static_cast<int>(sizeof text)) return 0;
    long v = 0;
    if (!ParseDialogInt(std::string_view(text, static_cast<std::size_t>(n)), isSigned != 0, v)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Goes through the dialog's children once and sets or clears those whose id lies in the range. A
// check outside the range clears the whole group.
void CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        if (id >= first && id <= last) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
    }
}

// Moves to the directory in pathSpec, then fills the list and the path label from there. The
// current drive and directory stay changed afterwards, and pathSpec, which must be writable, is
// left with the pattern alone. "C:\DOCS\*.TXT" is split into "C:\DOCS\" and "*.TXT".
int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes)
{
    if (!pathSpec) return FALSE;
    std::string wanted = pathSpec;
    std::size_t cut = wanted.find_last_of("\\:");
    std::string dir = cut == std::string::npos ? "" : wanted.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? wanted : wanted.substr(cut + 1);
    if (pattern.empty()) pattern = "*.*";
    if (!dir.empty()) {
        std::string d = dir;
        // The closing backslash is dropped except for a root: "C:\DOCS\" becomes "C:\DOCS", but
        // "C:\" stays, as "C:" would name just the drive.
        if (d.size() > 1 && d.back() == '\\' && d[d.size() - 2] != ':') d.pop_back();
        if (d.size() == 2 && d[1] == ':') {
            // Drives count from 1, so 'A' is 1 and 'C' is 3.
            if (DosSetDrive(std::toupper(static_cast<unsigned char>(d[0])) - 'A' + 1) != 0) return FALSE;
        } else if (DosChDir(d.c_str()) != 0) {
            return FALSE;
        } else if (d.size() >= 2 && d[1] == ':') {
            // Changing the directory on a drive does not make that drive current, so it is
            // selected as well.
            DosSetDrive(std::toupper(static_cast<unsigned char>(d[0])) - 'A' + 1);
        }
    }
    std::strcpy(pathSpec, pattern.c_str());
    if (listId) {
        HWND list = GetDlgItem(dialog, listId);
        if (!list) return FALSE;
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        // The bare pattern is enough because the directory has been changed above; listing earlier
        // would show the old one.
        SendMessage(list, LB_DIR, attributes, PtrToLParam(pattern.c_str()));
    }
    if (staticId) {
        char cur[144];
        int drive = DosGetDrive();
        char path[160];
        if (DosGetCurDir(0, cur, sizeof cur) != 0) cur[0] = 0;
        // A leading backslash in the directory is skipped so that it is not doubled after the
        // drive.
        std::snprintf(path, sizeof path, "%c:\\%s", 'A' + drive - 1, cur[0] == '\\' ? cur + 1 : cur);
        std::string lower = path;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        SetDlgItemText(dialog, staticId, lower.c_str());
    }
    return TRUE;
}

// Turns the selected line into something to put before a pattern for DlgDirList: "[docs]" becomes
// "docs\", the drive "[-c-]" becomes "c:", and a file name stays as it is. TRUE means a directory
// or drive; FALSE covers files as well as no selection.
BOOL DlgDirSelect(HWND dialog, LPSTR out, int listId)
{
    if (!out) return FALSE;
    HWND list = GetDlgItem(dialog, listId);
    if (!list) return FALSE;
    LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return FALSE;
    char text[144];
    LRESULT n = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), PtrToLParam(text));
    if (n <= 0) return FALSE;
    std::string t(text, static_cast<std::size_t>(n));
    bool isDir = t.size() >= 2 && t.front() == '[' && t.back() == ']';
    if (isDir) {
        t = t.substr(1, t.size() - 2);
        if (t.size() == 3 && t[0] == '-' && t[2] == '-') t = std::string(1, t[1]) + ":";
        else t += "\\";
    }
    std::strcpy(out, t.c_str());
    return isDir;
}
