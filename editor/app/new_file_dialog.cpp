/*
 * Moves the settings of a new picture between the caller's TNewFileData and the dialog's controls.
 * SetupWindow shows the current values, and Ok reads the controls back into the same record, so a
 * cancelled dialog leaves it unchanged. The record is held by pointer and must outlive the dialog.
 */
#include "editor/app/new_file_dialog.h"

#include "editor/app/dialog_values.h"
#include "editor/app/editor_texts.h"

using namespace tsedit;

namespace {

constexpr int ID_WIDTH = 101, ID_HEIGHT = 102, ID_RESOLUTION = 103;
constexpr int ID_WIDTH_UNIT = 111, ID_HEIGHT_UNIT = 112, ID_RES_UNIT = 113, ID_MODE = 114;

// The order of the items is the stored value: in a unit list, index 1 is "inch".
void FillCombo(HWND dialog, int id, std::initializer_list<const char*> items, WORD selected)
{
    for (const char* item : items) SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, PtrToLParam(item));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, selected, 0);
}

void TakeNumber(HWND dialog, int id, WORD& field)
{
    // GetDlgItemInt returns 0 both for a typed 0 and for text it cannot read, so the flag goes
    // along with the value.
    BOOL parsed = FALSE;
    UINT value = GetDlgItemInt(dialog, id, &parsed, FALSE);
    TakeNewFileNumber(parsed != 0, value, field);
}

void TakeSelection(HWND dialog, int id, WORD& field)
{
    LRESULT index = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    // With no selection the answer is CB_ERR, -1, and the field keeps its old value.
    if (std::int16_t(index) >= 0) field = WORD(index);
}

} // namespace

TNewFileDialog::TNewFileDialog(TWindowsObject* parent, TNewFileData* data, TModule* module)
    : TDialog(parent, ResourceName("NEW_FILE").c_str(), module), data_(data)
{}

void TNewFileDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetDlgItemInt(HWindow, ID_WIDTH, data_->wWidth, FALSE);
    SetDlgItemInt(HWindow, ID_HEIGHT, data_->wHeight, FALSE);
    SetDlgItemInt(HWindow, ID_RESOLUTION, data_->wResolution, FALSE);
    FillCombo(HWindow, ID_WIDTH_UNIT, {"pixel", "inch", "cm"}, data_->wWidthUnit);
    FillCombo(HWindow, ID_HEIGHT_UNIT, {"pixel", "inch", "cm"}, data_->wHeightUnit);
    FillCombo(HWindow, ID_RES_UNIT, {"pixel/inch", "pixel/cm"}, data_->wResUnit);
    FillCombo(HWindow, ID_MODE, {"Color(RGB)", "Grey", "Color(CMYK)"}, data_->wMode);
}

void TNewFileDialog::Ok(TMessage& msg)
{
    // The controls are read before the base class closes the dialog.
    TakeNumber(HWindow, ID_WIDTH, data_->wWidth);
    TakeNumber(HWindow, ID_HEIGHT, data_->wHeight);
    TakeNumber(HWindow, ID_RESOLUTION, data_->wResolution);
    TakeSelection(HWindow, ID_WIDTH_UNIT, data_->wWidthUnit);
    TakeSelection(HWindow, ID_HEIGHT_UNIT, data_->wHeightUnit);
    TakeSelection(HWindow, ID_RES_UNIT, data_->wResUnit);
    TakeSelection(HWindow, ID_MODE, data_->wMode);
    TDialog::Ok(msg);
}
