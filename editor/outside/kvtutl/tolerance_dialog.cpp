// The colour tolerance dialog shared by the wand and the bucket: 0..255.
#include <algorithm>

#include "editor/outside/dialog_fields.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/outside/kvtutl/kvtutl_instance.h"

namespace {

constexpr int kDialog = 100;
constexpr int kTolerance = 200;

// The value the dialog in front edits (modal: one per task at a time).
thread_local WORD* tEdited = nullptr;

BOOL ToleranceProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ts::outside::CentreOver(dialog, GetParent(dialog));
        // The caller's value may be anything a 16-bit word holds.
        SetDlgItemInt(dialog, kTolerance, std::min<UINT>(*tEdited, 255), FALSE);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            int v = 0;
            if (!ts::outside::ReadNumber(dialog, kTolerance, 0, 255, v)) {
                ts::outside::Refuse(dialog, kTolerance);
                return TRUE;
            }
            *tEdited = WORD(v);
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

BOOL KvtToleranceDialog(HWND owner, WORD FAR* tolerance)
{
    if (!tolerance) return FALSE;
    WORD* outer = tEdited;
    tEdited = tolerance;
    const int id = ts::outside::DialogId(kDialog);
    const int result = DialogBox(ts::kvtutl::ModuleInstance(), MAKEINTRESOURCE(id), owner, ToleranceProc);
    tEdited = outer;
    return result == IDOK;
}
