/*
 * Runs a dialog of radio buttons that stores one choice in the tesview.ini beside the program.
 * RunApplet records the caller's Applet and the path of the ini file before it opens the dialog,
 * because DialogProc reads both from there. The stored text picks the button checked at the start;
 * OK writes the checked button's value back, and Cancel writes nothing.
 */
#include "viewer/tools/setup/setup_applet.h"

#include "platform/user/dialogs.h"

namespace setup {
namespace {

constexpr int kDialog = 1000;

struct Running {
    // Borrowed, not copied: the Applet must live until the dialog has closed.
    const Applet* applet = nullptr;
    std::string ini;
};

Running& RunningApplet()
{
    thread_local Running running;
    return running;
}

std::string ProgramIni(HINSTANCE instance)
{
    char path[260];
    int n = GetModuleFileName(instance, path, sizeof path);
    std::string p(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    std::size_t slash = p.find_last_of("\\/:");
    return (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + "tesview.ini";
}

void Centre(HWND dialog)
{
    RECT r;
    GetWindowRect(dialog, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, FALSE);
}

// The first and last ids bound the group for CheckRadioButton and for recognising clicks, so the
// choices must be listed in ascending order with no other control's id between them.
int FirstId(const Applet& a) { return a.choices.front().id; }
int LastId(const Applet& a) { return a.choices.back().id; }

void Initialise(HWND dialog)
{
    const Applet& a = *RunningApplet().applet;
    Centre(dialog);
    char stored[64] = {};
    // The extra one is room for the closing zero: a readLimit of 40 passes a size of 41. The sum
    // must not exceed the 64 bytes of stored.
    GetPrivateProfileString(a.section, a.key, "", stored, a.readLimit + 1, RunningApplet().ini.c_str());
    CheckRadioButton(dialog, FirstId(a), LastId(a), Preselection(a, stored));
}

void Save(HWND dialog)
{
    const Applet& a = *RunningApplet().applet;
    for (const Choice& c : a.choices) {
        if (IsDlgButtonChecked(dialog, c.id) != BST_CHECKED) continue;
        WritePrivateProfileString(a.section, a.key, c.value, RunningApplet().ini.c_str());
        if (a.extraKey) WritePrivateProfileString(a.section, a.extraKey, a.extraValue, RunningApplet().ini.c_str());
        return;
    }
}

BOOL DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    const Applet& a = *RunningApplet().applet;
    switch (msg) {
    case WM_INITDIALOG:
        Initialise(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = static_cast<int>(wParam);
        if (id >= FirstId(a) && id <= LastId(a)) {
            CheckRadioButton(dialog, FirstId(a), LastId(a), id);
            return TRUE;
        }
        if (id == IDOK) {
            Save(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

} // namespace

int Preselection(const Applet& applet, const std::string& stored)
{
    // The texts are compared character by character, so "200, 150" with a blank does not match
    // "200,150" and the fallback is checked.
    for (const Choice& c : applet.choices)
        if (stored == c.value) return c.id;
    return applet.fallback;
}

int RunApplet(const Applet& applet, HINSTANCE instance, HINSTANCE previous)
{
    // A second start ends at once while another instance is running.
    if (previous) return 0;
    RunningApplet().applet = &applet;
    RunningApplet().ini = ProgramIni(instance);
    int language = GetSystemMetrics(SM_DBCSENABLED) ? 0 : 1;
    DialogBox(instance, MAKEINTRESOURCE(kDialog + language), 0, DialogProc);
    return 0;
}

} // namespace setup
