// A small program of the dialog manager: F2 opens a modal dialog with every
// kind of control, F3 an owner-drawn list, F4 a modeless dialog whose button
// reads the edit as a number. What it sees goes to a log the tests read
// through the exported DLGDEMOLOG. F5 puts a 2 x 2 DIB on the clipboard and
// F6 reads the clipboard's DIB; two instances show it shared. F7, F8 and F9
// ask for a file: an open dialog with the program's template and a hook, a
// save dialog, and the standard open dialog. F11 and F12 ask for help (a
// file with a help text and one without), F1 ends it. Ctrl+P holds the
// print conversation by DDE with an instance started with "server"; Ctrl+L
// shows lists longer than they are high.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win16.h"

namespace {

// Unlike the thread_local values below, of which each thread has its own, this string is common to
// all threads. Lines are only ever appended, so their order shows the order of events, until
// DLGDEMOCLEAR empties it.
std::string g_log;  // one log for every instance
thread_local HWND g_main = 0;
// The modeless dialog while it exists, else 0. MainProc reads it to keep to one dialog at a time,
// and the message loop to know whether to offer messages to it, so it must be reset when the
// dialog is destroyed.
thread_local HWND g_numbers = 0;
thread_local HINSTANCE g_instance = 0;
thread_local bool g_server = false;
// 0 until a server has answered. ClientAck tells the answer to the initiate from later
// acknowledgements by this value alone.
thread_local HWND g_partner = 0;
// The poke block from the moment it is sent until its acknowledgement. With g_execute it marks
// which step of the conversation is still open.
thread_local HGLOBAL g_poked = 0;
thread_local ATOM g_execute = 0;

// Takes integer conversions only, four at most; unused arguments are passed as 0 and ignored by
// the format. A line is cut at 159 characters. Texts go through LogText.
void Log(const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0)
{
    char line[160];
    std::snprintf(line, sizeof line, fmt, a, b, c, d);
    g_log += line;
    g_log += '\n';
}

// Appends the text unformatted, so a percent sign in a path stays as it is and no length limit
// applies.
void LogText(const char* prefix, const char* text)
{
    g_log += prefix;
    g_log += text;
    g_log += '\n';
}

// Gives the id of the first checked button of the group, or 0 when none is checked.
int CheckedRadio(HWND dlg)
{
    for (int id = 201; id <= 203; ++id)
        if (IsDlgButtonChecked(dlg, id)) return id;
    return 0;
}

void Scrolled(HWND dlg, WPARAM code, LPARAM lParam)
{
    // In the 16-bit layout the high word of lParam is the scroll bar's window and the low word the
    // thumb position.
    HWND bar = static_cast<HWND>(HIWORD(static_cast<DWORD>(lParam)));
    Log("HSCROLL %d %d", code, GetDlgCtrlID(bar));
    int pos = GetScrollPos(bar, SB_CTL);
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= 5; break;
    case SB_PAGEDOWN: pos += 5; break;
    case SB_THUMBPOSITION: pos = LOWORD(static_cast<DWORD>(lParam)); break;
    // Other codes, such as the one that ends a scroll, are logged but move nothing.
    default: return;
    }
    SetScrollPos(bar, SB_CTL, pos, TRUE);
    // The position is read back, not taken from pos, because SetScrollPos keeps it within the
    // range. With the range 0 to 10, a page down from 8 asks for 13, and both the bar and the text
    // show 10.
    SetDlgItemInt(dlg, 601, static_cast<UINT>(GetScrollPos(bar, SB_CTL)), FALSE);
}

void Accept(HWND dlg)
{
    char text[32], combo[32];
    GetDlgItemText(dlg, 101, text, sizeof text);
    GetDlgItemText(dlg, 401, combo, sizeof combo);
    LogText("TEXT ", text);
    LogText("COMBO ", combo);
    Log("STATE check=%d radio=%d list=%d scroll=%d", IsDlgButtonChecked(dlg, 102), CheckedRadio(dlg),
        static_cast<int>(SendDlgItemMessage(dlg, 301, LB_GETCURSEL, 0, 0)),
        GetScrollPos(GetDlgItem(dlg, 501), SB_CTL));
}

// Serves both CONTROLS, where lParam arrives as 77, and BROKEN, which is started without a
// parameter. It ends with 10 or 20 instead of the button ids, so the RESULT line shows that the
// value came from here.
BOOL ControlsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        Log("INITDIALOG %d %d", GetDlgCtrlID(static_cast<HWND>(wParam)), static_cast<int>(lParam));
        SendDlgItemMessage(dlg, 101, EM_LIMITTEXT, 4, 0);
        for (const char* s : {"Cherry", "apple", "Banana"}) SendDlgItemMessage(dlg, 301, LB_ADDSTRING, 0, PtrToLParam(s));
        for (const char* s : {"Zeta", "Alpha", "Mid"}) SendDlgItemMessage(dlg, 401, CB_ADDSTRING, 0, PtrToLParam(s));
        // Selects by index, so it has to come after the strings are added.
        SendDlgItemMessage(dlg, 401, CB_SETCURSEL, 0, 0);
        // The range comes before the position: a position of 3 would be clamped if the range did
        // not yet reach that far. The text in 601 is then set to the same 3.
        SetScrollRange(GetDlgItem(dlg, 501), SB_CTL, 0, 10, FALSE);
        SetScrollPos(GetDlgItem(dlg, 501), SB_CTL, 3, FALSE);
        SetDlgItemInt(dlg, 601, 3, FALSE);
        CheckRadioButton(dlg, 201, 203, 201);
        return TRUE;
    case WM_COMMAND: {
        // The 16-bit WM_COMMAND has the control id in wParam and the notification code in the high
        // word of lParam.
        WORD code = HIWORD(static_cast<DWORD>(lParam));
        Log("COMMAND %d %d", wParam, code);
        if (wParam == 104 && code == BN_CLICKED) {
            // "Quiet" takes the list away and hides the combo box.
            BOOL on = IsDlgButtonChecked(dlg, 104);
            EnableWindow(GetDlgItem(dlg, 301), !on);
            ShowWindow(GetDlgItem(dlg, 401), on ? SW_HIDE : SW_SHOW);
        } else if (wParam == IDOK) {
            // The controls are read while the dialog is still there; the caller gets nothing but
            // the number given to EndDialog.
            Accept(dlg);
            EndDialog(dlg, 10);
        } else if (wParam == IDCANCEL) {
            EndDialog(dlg, 20);
        }
        return TRUE;
    }
    case WM_HSCROLL: Scrolled(dlg, wParam, lParam); return TRUE;
    default: return FALSE;
    }
}

// A control class of the program's own, named in a dialog template.
LRESULT SwatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        auto* cs = LParamToPtr<CREATESTRUCT>(lParam);
        // The window name is the text that the template gives the control.
        LogText("SWATCH CREATE ", cs->lpszName);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it Windows would go on sending
        // WM_PAINT.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(RGB(0, 128, 128));
        FillRect(hdc, &r, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// OwnerListProc stores these as item data and compares entry 1 on closing, so the order matters.
const COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// Twenty items in a list and a combo box, more than either shows at once.
BOOL LongListsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        for (int i = 0; i < 20; ++i) {
            char t[16];
            // Two digits keep a sorted list in number order: "Item 02" comes before "Item 10",
            // which "Item 2" would not.
            std::snprintf(t, sizeof t, "Item %02d", i);
            SendDlgItemMessage(dlg, 301, LB_ADDSTRING, 0, PtrToLParam(t));
            SendDlgItemMessage(dlg, 401, CB_ADDSTRING, 0, PtrToLParam(t));
        }
        return TRUE;
    }
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // The button id itself is the result, 1 for OK and 2 for Cancel.
        EndDialog(dlg, wParam);
        return TRUE;
    }
    return FALSE;
}

BOOL OwnerListProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The colour travels in lParam in place of a string pointer. It comes back as itemData in
        // WM_DRAWITEM, where it becomes the brush colour.
        for (COLORREF c : kColours) SendDlgItemMessage(dlg, 301, LB_ADDSTRING, 0, static_cast<LPARAM>(c));
        SendDlgItemMessage(dlg, 301, LB_SETCURSEL, 1, 0);
        for (const char* t : {"one", "two", "three", "four"}) SendDlgItemMessage(dlg, 302, LB_ADDSTRING, 0, PtrToLParam(t));
        return TRUE;
    case WM_MEASUREITEM: {
        auto* mi = LParamToPtr<MEASUREITEMSTRUCT>(lParam);
        Log("MEASURE %d %d", mi->CtlType, mi->CtlID);
        mi->itemHeight = 20;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* di = LParamToPtr<DRAWITEMSTRUCT>(lParam);
        Log("DRAW %d %d %d", di->CtlID, di->itemID, di->itemState);
        HBRUSH b = CreateSolidBrush(di->itemData);
        FillRect(di->hDC, &di->rcItem, b);
        DeleteObject(b);
        // The frame is drawn after the fill, which would otherwise cover it. The stock brush is
        // not deleted, unlike the one created above.
        if (di->itemState & ODS_SELECTED) {
            HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            FrameRect(di->hDC, &di->rcItem, black);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            // The second number is 1 when item 1 still carries the colour it was added with.
            Log("CHOSEN %d %d", static_cast<int>(SendDlgItemMessage(dlg, 301, LB_GETCURSEL, 0, 0)),
                static_cast<int>(SendDlgItemMessage(dlg, 301, LB_GETITEMDATA, 1, 0) == static_cast<LRESULT>(kColours[1])));
            // LB_GETSELITEMS fills 16-bit indexes, and the 8 in the message is the room in this
            // array.
            std::int16_t items[8];
            int n = static_cast<int>(SendDlgItemMessage(dlg, 302, LB_GETSELITEMS, 8, PtrToLParam(items)));
            // Places without a selection are logged as -1, so unset entries of the array are not
            // read. Rows 0 and 2 selected give "MULTI 2 2 0 2".
            Log("MULTI %d %d %d %d", n, static_cast<int>(SendDlgItemMessage(dlg, 302, LB_GETSELCOUNT, 0, 0)),
                n > 0 ? items[0] : -1, n > 1 ? items[1] : -1);
            EndDialog(dlg, wParam);
        } else if (wParam == 302) {
            Log("COMMAND 302 %d", HIWORD(static_cast<DWORD>(lParam)));
        }
        return TRUE;
    default: return FALSE;
    }
}

BOOL NumbersProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            BOOL okSigned = FALSE, okUnsigned = FALSE;
            // GetDlgItemInt returns an unsigned value, so -5 arrives as 65531 and the 16-bit cast
            // makes it -5 again. The same text is then read unsigned, which refuses the minus
            // sign: "INT -5 1 0 0". For 40000 it is the signed reading that fails.
            int s = static_cast<std::int16_t>(GetDlgItemInt(dlg, 101, &okSigned, TRUE));
            int u = static_cast<int>(GetDlgItemInt(dlg, 101, &okUnsigned, FALSE));
            Log("INT %d %d %d %d", s, okSigned, u, okUnsigned);
        } else if (wParam == IDCANCEL) {
            // A modeless dialog is ended by DestroyWindow; EndDialog is for modal ones. Clearing
            // g_numbers stops the loop from using the dead window and lets command 3 create a new
            // dialog.
            DestroyWindow(dlg);
            g_numbers = 0;
        }
        return TRUE;
    default: return FALSE;
    }
}

void PutPicture(HWND hwnd)
{
    // Two rows of two 24-bit pixels. Each row has 6 bytes of colour and 2 of padding, as DIB rows
    // end on a 4-byte boundary. With the 40-byte header the block is 56 bytes.
    const BYTE rows[16] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0, 0};
    HGLOBAL h = GlobalAlloc(GHND | GMEM_DDESHARE, sizeof(BITMAPINFOHEADER) + sizeof rows);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof bi;
    bi.biWidth = 2;
    bi.biHeight = 2;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    std::memcpy(p, &bi, sizeof bi);
    std::memcpy(p + sizeof bi, rows, sizeof rows);
    GlobalUnlock(h);
    if (!OpenClipboard(hwnd)) {
        Log("OPEN FAILED");
        // The clipboard has not taken the block yet, so it is still ours to free.
        GlobalFree(h);
        return;
    }
    // Emptying makes hwnd the clipboard's owner and tells the previous owner by
    // WM_DESTROYCLIPBOARD, which MainProc logs.
    EmptyClipboard();
    // From here on the block belongs to the clipboard and must not be freed or written here.
    SetClipboardData(CF_DIB, h);
    CloseClipboard();
    Log("PUT %d", hwnd);
}

void GetPicture(HWND hwnd)
{
    if (!OpenClipboard(hwnd)) {
        Log("OPEN FAILED");
        return;
    }
    // The handle stays the clipboard's property: it is locked and unlocked, never freed, and used
    // only before CloseClipboard.
    HANDLE h = GetClipboardData(CF_DIB);
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    if (!p) {
        Log("GOT NOTHING %d", hwnd);
    } else {
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, p, sizeof bi);
        // A 24-bit DIB like the one from PutPicture has no colour table, so the pixels follow the
        // header. The first three bytes are logged in memory order, blue first: 0x10, 0x20, 0x30
        // give 102030.
        const BYTE* px = p + bi.biSize;
        Log("GOT %d %d %d %06X", static_cast<int>(GlobalSize(h)), static_cast<int>(bi.biWidth),
            static_cast<int>(bi.biHeight), px[0] << 16 | px[1] << 8 | px[2]);
        Log("OWNER %d BY %d", GetClipboardOwner(), hwnd);
        GlobalUnlock(h);
    }
    CloseClipboard();
}

// The hook of the program's open template: it writes into the caller's
// structure at WM_INITDIALOG and watches the name edit.
UINT OpenHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        auto* ofn = LParamToPtr<OPENFILENAME>(lParam);
        // lParam points to the caller's own structure, so AskFile finds this value after the
        // dialog closes and logs it as 4660.
        ofn->lCustData = 0x1234;
        SetDlgItemText(dlg, 1153, "hooked");
        Log("HOOK INIT %d", ofn->nFilterIndex);
        return TRUE;
    }
    // Only watched: the code falls through to FALSE, so the dialog still handles the change
    // itself.
    if (msg == WM_COMMAND && wParam == 1152 && HIWORD(static_cast<DWORD>(lParam)) == EN_CHANGE) Log("HOOK CHANGE");
    if (msg == WM_COMMAND && wParam == 1041) {
        Log("HOOK PREVIEW %d", IsDlgButtonChecked(dlg, 1041));
        // TRUE keeps the command from the standard dialog, which does not know this control.
        return TRUE;
    }
    return FALSE;
}

void AskFile(HWND hwnd, int which)
{
    // Empty, so the dialog starts without a suggested name; it also receives the chosen path.
    char file[80] = "";
    char title[20] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.hInstance = g_instance;
    // Pairs of label and pattern, each ended by a zero. The list ends with an empty string, which
    // the literal's own final zero supplies. nFilterIndex counts the pairs from 1.
    ofn.lpstrFilter = "Bitmaps (*.BMP)\0*.BMP\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = "C:\\PIC";
    BOOL ok;
    if (which == 0) {
        ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
        ofn.lpfnHook = OpenHook;
        ofn.lpTemplateName = "MYOPEN";
        ok = GetOpenFileName(&ofn);
    } else if (which == 1) {
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        ofn.lpstrDefExt = "BMP";
        ofn.lpstrTitle = "Save picture";
        ok = GetSaveFileName(&ofn);
    } else {
        ofn.Flags = OFN_FILEMUSTEXIST;
        ok = GetOpenFileName(&ofn);
    }
    // A cancelled dialog and a failed one both return 0; the extended error tells them apart,
    // being 0 after a cancel. Cancelling the standard dialog with the first filter gives "FILE 0 1
    // 0 0".
    Log("FILE %d %d %d %d", ok, static_cast<int>(ofn.nFilterIndex), static_cast<int>(ofn.lCustData),
        static_cast<int>(CommDlgExtendedError()));
    LogText("PATH ", file);
    LogText("TITLE ", title);
}

// Returns a copy, so the text remains usable after the atom is deleted. Up to 79 characters fit.
std::string AtomText(ATOM a)
{
    char t[80] = "";
    GlobalGetAtomName(a, t, sizeof t);
    return t;
}

// The client's side: initiate by broadcast, poke the print block, execute
// the device atom, terminate.
void StartPrint(HWND hwnd)
{
    ATOM app = GlobalAddAtom("Print"), topic = GlobalAddAtom("DDE_PRINT DDE_DEVICE");
    // Must be cleared before the broadcast, or ClientAck would not take the answer for that of a
    // new conversation.
    g_partner = 0;
    // SendMessage returns only after the windows have handled the message, and the server answers
    // from inside its handler. So g_partner is already set on return if there is a server.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, MAKELONG(app, topic));
    // These were needed only during the broadcast; the server's answer carries atoms that it added
    // itself.
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    if (!g_partner) {
        Log("NO SERVER");
        return;
    }
    // flags (no DDE_FRELEASE: the client frees it), CF_DIB, bits per pixel,
    // the DIB, the file-name atom, 0
    HGLOBAL h = GlobalAlloc(GHND | GMEM_DDESHARE, 12);
    auto* w = static_cast<WORD*>(GlobalLock(h));
    w[0] = 0;
    w[1] = 8;
    w[2] = 24;
    w[3] = 0x1234;
    w[4] = GlobalAddAtom("C:\\PIC\\A.BMP");
    w[5] = 0;
    GlobalUnlock(h);
    // Keeps the block until the acknowledgement: the poke is posted, so the server reads it after
    // this function has returned.
    g_poked = h;
    PostMessage(g_partner, WM_DDE_POKE, hwnd, MAKELONG(h, GlobalAddAtom("DDE_PRINT")));
}

// Carries the conversation forward one step per acknowledgement: initiate sets the partner, poke
// leads to execute, and execute leads to terminate. What is open is told by g_partner, g_poked and
// g_execute, tested in that order.
void ClientAck(HWND hwnd, HWND from, LPARAM lParam)
{
    WORD lo = LOWORD(static_cast<DWORD>(lParam)), hi = HIWORD(static_cast<DWORD>(lParam));
    if (!g_partner) {  // the answer to the initiate
        Log("ACK INITIATE %d", AtomText(lo) == "Print" && AtomText(hi) == "DDE_PRINT DDE_DEVICE");
        // The server added these two for its answer, and the receiver deletes them.
        GlobalDeleteAtom(lo);
        GlobalDeleteAtom(hi);
        g_partner = from;
        return;
    }
    if (from != g_partner) return;  // strays are ignored
    if (g_poked) {
        Log("ACK POKE %X", lo);
        // The item atom went out with the poke and came back in the answer, so its use ends here.
        GlobalDeleteAtom(hi);
        auto* w = static_cast<WORD*>(GlobalLock(g_poked));
        // The file-name atom is known only from the block, so it has to be deleted before the
        // block is freed.
        GlobalDeleteAtom(w[4]);
        GlobalUnlock(g_poked);
        GlobalFree(g_poked);
        // Cleared before the execute goes out, so that the next acknowledgement is read as the
        // answer to that.
        g_poked = 0;
        g_execute = GlobalAddAtom("[DDE_DEVICE]");
        PostMessage(g_partner, WM_DDE_EXECUTE, hwnd, MAKELONG(0, g_execute));
        return;
    }
    if (g_execute) {
        Log("ACK EXECUTE %X", lo);
        GlobalDeleteAtom(hi);
        g_execute = 0;
        PostMessage(g_partner, WM_DDE_TERMINATE, hwnd, 0);
    }
}

// The server's side.
bool ServerMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WORD lo = LOWORD(static_cast<DWORD>(lParam)), hi = HIWORD(static_cast<DWORD>(lParam));
    HWND client = static_cast<HWND>(wParam);
    switch (msg) {
    case WM_DDE_INITIATE:
        // A broadcast also reaches the window that sent it, hence the test against hwnd. The
        // answer is sent, not posted, because the client looks for a partner as soon as its
        // broadcast returns.
        if (client != hwnd && AtomText(lo) == "Print" && AtomText(hi) == "DDE_PRINT DDE_DEVICE")
            SendMessage(client, WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom("Print"), GlobalAddAtom("DDE_PRINT DDE_DEVICE")));
        return true;
    case WM_DDE_POKE: {
        // The block is only read here; its flag word is 0, which leaves freeing it to the client.
        const auto* w = static_cast<const WORD*>(GlobalLock(lo));
        Log("POKED %d %d %X", w ? w[1] : 0, w ? w[2] : 0, w ? w[3] : 0);
        if (w) LogText("POKED FILE ", AtomText(w[4]).c_str());
        LogText("POKED ITEM ", AtomText(hi).c_str());
        GlobalUnlock(lo);
        // The item atom goes back with the answer, and ClientAck deletes it there.
        PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(DDE_FACK, hi));
        return true;
    }
    case WM_DDE_EXECUTE:
        // The command text travels as an atom in the high word, matching what ClientAck posts.
        LogText("EXECUTE ", AtomText(hi).c_str());
        PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(DDE_FACK, hi));
        return true;
    case WM_DDE_TERMINATE:
        Log("SERVER TERMINATE");
        // Each side sends one terminate. The client only logs this answer, so the exchange stops
        // there.
        PostMessage(client, WM_DDE_TERMINATE, hwnd, 0);
        return true;
    default: return false;
    }
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A server instance sees the DDE messages here first, so its WM_DDE_TERMINATE never reaches
    // the client's case below.
    if (g_server && ServerMessage(hwnd, msg, wParam, lParam)) return 0;
    switch (msg) {
    case WM_COMMAND:
        // A modal dialog returns only when it has ended, so RESULT follows every line the dialog
        // logged.
        if (wParam == 1) Log("RESULT %d", DialogBoxParam(g_instance, "CONTROLS", hwnd, ControlsProc, 77));
        else if (wParam == 2) Log("RESULT %d", DialogBox(g_instance, "OWNERLIST", hwnd, OwnerListProc));
        else if (wParam == 3 && !g_numbers) g_numbers = CreateDialog(g_instance, "NUMBERS", hwnd, NumbersProc);
        else if (wParam == 4) PutPicture(hwnd);
        else if (wParam == 5) GetPicture(hwnd);
        else if (wParam >= 6 && wParam <= 8) AskFile(hwnd, wParam - 6);
        else if (wParam == 9) WinHelp(hwnd, "C:\\HELP\\DEMO.HLP", HELP_CONTEXT, 0xC001);
        else if (wParam == 10) WinHelp(hwnd, "C:\\HELP\\NONE.HLP", HELP_CONTEXT, 5);
        else if (wParam == 12) StartPrint(hwnd);
        else if (wParam == 13) Log("RESULT %d", DialogBox(g_instance, "BROKEN", hwnd, ControlsProc));
        else if (wParam == 14)
            Log("RESULT %d", DialogBox(g_instance, "LONGLISTS", hwnd, LongListsProc));
        else if (wParam == 11) WinHelp(hwnd, "C:\\HELP\\DEMO.HLP", HELP_QUIT, 0);
        else if (wParam == 15)
            Log("RESULT %d", DialogBox(g_instance, "NOTES", hwnd, LongListsProc));
        return 0;
    case WM_DESTROYCLIPBOARD: Log("DESTROYCLIPBOARD %d", hwnd); return 0;
    case WM_DDE_ACK: ClientAck(hwnd, static_cast<HWND>(wParam), lParam); return 0;
    case WM_DDE_TERMINATE: Log("TERMINATED %d", wParam == g_partner); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int DemoMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    g_instance = instance;
    g_server = cmdLine && std::strstr(cmdLine, "server");
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "DlgDemo";
    WNDCLASS have;
    // A class that is already known is used again, since registering the same one twice fails.
    if (!GetClassInfo(instance, "DlgDemo", &have) && !RegisterClass(&wc)) return 1;
    // Has to be registered before a dialog whose template names it is created.
    WNDCLASS swatch{};
    swatch.lpfnWndProc = SwatchProc;
    swatch.hInstance = instance;
    swatch.hCursor = LoadCursor(0, IDC_ARROW);
    swatch.lpszClassName = "DemoSwatch";
    if (!GetClassInfo(instance, "DemoSwatch", &have)) RegisterClass(&swatch);
    // A number at the start of the command line is the window's x position: "300" places it at
    // 300, while "server" reads as 0.
    g_main = CreateWindow("DlgDemo", "Dialog Demo", WS_OVERLAPPEDWINDOW, cmdLine ? std::atoi(cmdLine) : 0, 0, 640, 480, 0, 0, instance, nullptr);
    if (!g_main) return 2;
    ShowWindow(g_main, cmdShow);
    UpdateWindow(g_main);
    HACCEL keys = LoadAccelerators(instance, "MainKeys");
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        // The modeless dialog comes first, so keys such as Tab and Enter work in it. A message it
        // takes has been dispatched already and must not go further.
        if (g_numbers && IsDialogMessage(g_numbers, &m)) continue;
        // A translated key has already reached MainProc as WM_COMMAND, so dispatching it too would
        // handle it twice.
        if (TranslateAccelerator(g_main, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return m.wParam;
}

// The pointer is into the live string: it holds only until the next line is logged or the log is
// cleared, so a reader has to copy the text.
const char* DLGDEMOLOG() { return g_log.c_str(); }
void DLGDEMOCLEAR() { g_log.clear(); }

// The addresses are stored without their types, so a caller must cast each back to the signature
// declared above.
const ts::ModuleExport kExports[] = {
    {"DLGDEMOLOG", 1, reinterpret_cast<void*>(&DLGDEMOLOG)},
    {"DLGDEMOCLEAR", 2, reinterpret_cast<void*>(&DLGDEMOCLEAR)},
};

} // namespace

TS_PROGRAM("DLGDEMO", kExports, DemoMain)
