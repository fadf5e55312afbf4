// The ink settings dialog: the black generation, with the inks a mid grey
// gets at the value being typed.
#include "editor/outside/kvtcmyk/ink_dialog.h"
#include "editor/outside/dialog_fields.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"

namespace ts::kvtcmyk {

// Runs a modal dialog that edits one percentage and previews its effect on a grey. The dialog
// opens with the setting in force and recomputes the preview as the field changes; OK puts the
// number into the shared setting and the settings file, while Cancel leaves both alone. The
// template and the preview's format string come from the instance held here, so the library's
// entry must have stored it before the dialog opens.
HINSTANCE& ModuleInstance()
{
    static HINSTANCE instance = 0;
    return instance;
}

namespace {

constexpr int kDialog = 100;
constexpr int kGeneration = 201;
constexpr int kGreyInks = 202;
constexpr int kGreyFormat = 1;

void ShowGreyInks(HWND dialog)
{
    int percent = BlackGeneration();
    if (!ts::outside::ReadNumber(dialog, kGeneration, 0, 100, percent)) {
        SetDlgItemText(dialog, kGreyInks, "");
        return;
    }
    BYTE ink[4];
    // Works from the number typed and leaves the setting in force alone. The grey gives 0, 0, 0,
    // 127 at 100 % and 84, 84, 84, 64 at 50 %.
    RgbToCmykAt(percent, ink, 128, 128, 128);
    char format[64] = {}, text[96] = {};
    LoadString(ModuleInstance(), UINT(ts::outside::DialogId(kGreyFormat)), format, sizeof format);
    wsprintf(text, format, ink[0], ink[1], ink[2], ink[3]);
    SetDlgItemText(dialog, kGreyInks, text);
}

BOOL InkProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        ts::outside::CentreOver(dialog, GetParent(dialog));
        SetDlgItemInt(dialog, kGeneration, UINT(BlackGeneration()), FALSE);
        ShowGreyInks(dialog);
        return TRUE;
    case WM_COMMAND:
        if (wParam == kGeneration && HIWORD(lParam) == EN_CHANGE) {
            ShowGreyInks(dialog);
            return TRUE;
        }
        if (wParam == IDOK) {
            int percent = 0;
            if (!ts::outside::ReadNumber(dialog, kGeneration, 0, 100, percent)) {
                ts::outside::Refuse(dialog, kGeneration);
                return TRUE;
            }
            SetBlackGeneration(percent);
            char text[8];
            wsprintf(text, "%d", percent);
            WritePrivateProfileString(kInkSection, kBlackKey, text, kSettingsFile);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace
} // namespace ts::kvtcmyk

int KvtInkDialog(HWND owner)
{
    using namespace ts::kvtcmyk;
    int result = DialogBox(ModuleInstance(), MAKEINTRESOURCE(ts::outside::DialogId(kDialog)), owner, InkProc);
    // DialogBox answers -1 when the dialog cannot be created, which counts as a cancel here.
    return result == IDOK ? IDOK : IDCANCEL;
}
