/*
 * Edits a signed zoom factor that belongs to the caller: setup splits it into a size in the edit
 * and a sign in the radio buttons, and OK joins the two again. The caller's value changes only
 * when the entry is accepted.
 */
#include "editor/app/scale_dialog.h"

#include <cstdlib>

#include "editor/app/dialog_values.h"
#include "editor/app/editor_texts.h"

using namespace tsedit;

namespace {
constexpr int ID_FACTOR = 101;
constexpr int ID_ENLARGE = 102;
constexpr int ID_REDUCE = 103;
} // namespace

TScaleDialog::TScaleDialog(TWindowsObject* parent, int* scale, TModule* module)
    : TDialog(parent, ResourceName("Scale").c_str(), module), scale_(scale)
{}

void TScaleDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // Two digits are enough for the highest factor, 16.
    SendDlgItemMessage(HWindow, ID_FACTOR, EM_LIMITTEXT, 2, 0);
    SetDlgItemInt(HWindow, ID_FACTOR, UINT(std::abs(*scale_)), FALSE);
    CheckRadioButton(HWindow, ID_ENLARGE, ID_REDUCE, *scale_ > 0 ? ID_ENLARGE : ID_REDUCE);
}

void TScaleDialog::Ok(TMessage& msg)
{
    BOOL parsed = FALSE;
    UINT value = GetDlgItemInt(HWindow, ID_FACTOR, &parsed, FALSE);
    int scale = 0;
    if (!ScaleFromEntry(parsed != 0, value, IsDlgButtonChecked(HWindow, ID_REDUCE) != 0, scale)) {
        ShowMessage(HWindow,
            "1 - 16 の整数を入力して下さい。\x01"
            "Enter a whole number from 1 to 16.",
            "入力エラ－\x01Input Error", MB_OK);
        // Leaving without TDialog::Ok keeps the dialog open and *scale_ untouched.
        return;
    }
    *scale_ = scale;
    TDialog::Ok(msg);
}
