// The dialogs of scroll bars with edits: brightness and contrast, the colour
// balance, hue and saturation.
#include <algorithm>

#include "editor/app/adjust_dialogs.h"
#include "editor/app/editor_texts.h"

using namespace tsedit;

namespace {

constexpr int ID_RANGE_COMBO = 121;
// Posted by WMCommand to its own window; the zero lParam sets it apart from a control's
// notification.
constexpr WORD CMD_CLAMP_EDIT = 100;

int ComboSelection(HWND dialog)
{
    // CB_GETCURSEL gives CB_ERR (-1) without a selection; the 16-bit cast keeps that negative, and
    // the caller then gets entry 0.
    int i = std::int16_t(SendDlgItemMessage(dialog, ID_RANGE_COMBO, CB_GETCURSEL, 0, 0));
    return std::max(0, i);
}

void FillCombo(HWND dialog, std::initializer_list<const char*> items)
{
    for (const char* item : items) {
        std::string text = Text(item);
        SendDlgItemMessage(dialog, ID_RANGE_COMBO, CB_ADDSTRING, 0, PtrToLParam(text.c_str()));
    }
    SendDlgItemMessage(dialog, ID_RANGE_COMBO, CB_SETCURSEL, 0, 0);
}

} // namespace

// --- the shared rows ---

TSliderDialog::TSliderDialog(TWindowsObject* parent, const char* resource, TModule* module)
    : TDialog(parent, ResourceName(resource).c_str(), module)
{}

// Needs the dialog's controls, so TDialog::SetupWindow must have run. Rows past the third are
// dropped, and the range goes in before the value because SetValue clamps to it.
void TSliderDialog::SetupRows(const Row* rows, int count)
{
    count_ = std::min(count, 3);
    for (int i = 0; i < count_; ++i) {
        rows_[i] = rows[i];
        SetRange(i, rows[i].low, rows[i].high);
        SetValue(i, 0);
    }
}

void TSliderDialog::SetRange(int row, int low, int high)
{
    rows_[row].low = low;
    rows_[row].high = high;
    SetScrollRange(GetDlgItem(HWindow, rows_[row].bar), SB_CTL, low, high, TRUE);
}

// The bar, not the edit, holds a row's value, so text that is no number or is out of range is not
// picked up here.
int TSliderDialog::Value(int row) { return GetScrollPos(GetDlgItem(HWindow, rows_[row].bar), SB_CTL); }

// Writing the edit raises EN_CHANGE, which WMCommand answers by setting the bar to the same value;
// it does not write the edit there, so the exchange ends.
void TSliderDialog::SetValue(int row, int value)
{
    value = std::clamp(value, rows_[row].low, rows_[row].high);
    SetScrollPos(GetDlgItem(HWindow, rows_[row].bar), SB_CTL, value, TRUE);
    SetDlgItemInt(HWindow, rows_[row].edit, UINT(value), TRUE);
}

void TSliderDialog::WMHScroll(TMessage& msg)
{
    for (int i = 0; i < count_; ++i) {
        if (GetDlgItem(HWindow, rows_[i].bar) != HWND(msg.LP.Hi)) continue;
        int v = Value(i);
        switch (msg.WParam) {
        case SB_LINELEFT: v -= 1; break;
        case SB_LINERIGHT: v += 1; break;
        case SB_PAGELEFT: v -= 10; break;
        case SB_PAGERIGHT: v += 10; break;
        case SB_THUMBPOSITION:
        // The thumb position arrives as 16 bits and must be sign-extended, or -20 would read as
        // 65516.
        case SB_THUMBTRACK: v = std::int16_t(msg.LP.Lo); break;
        default: return;
        }
        // Steps past an end need no test above: SetValue brings 95 + 10 back to 100 in a row
        // ending at 100.
        SetValue(i, v);
        return;
    }
}

void TSliderDialog::WMCommand(TMessage& msg)
{
    // Second half of the clamp: the edit is read anew, since its text may have changed after the
    // message was posted.
    if (msg.WParam == CMD_CLAMP_EDIT && msg.LP.Lo == 0) {
        for (int i = 0; i < count_; ++i)
            if (rows_[i].edit == clampEdit_) {
                BOOL parsed = FALSE;
                int v = std::int16_t(GetDlgItemInt(HWindow, clampEdit_, &parsed, TRUE));
                if (parsed) SetValue(i, v);
            }
        return;
    }
    if (msg.LP.Lo != 0 && msg.LP.Hi == EN_CHANGE)
        for (int i = 0; i < count_; ++i) {
            if (rows_[i].edit != msg.WParam) continue;
            BOOL parsed = FALSE;
            int v = std::int16_t(GetDlgItemInt(HWindow, rows_[i].edit, &parsed, TRUE));
            if (!parsed) return;
            if (v < rows_[i].low || v > rows_[i].high) {
                clampEdit_ = rows_[i].edit;
                // For 150 in a -100..100 row the bar stays put and the rewrite to 100 is posted,
                // so the edit's text is replaced only after this notification has returned.
                PostMessage(HWindow, WM_COMMAND, CMD_CLAMP_EDIT, 0);
            } else {
                SetScrollPos(GetDlgItem(HWindow, rows_[i].bar), SB_CTL, v, TRUE);
            }
            return;
        }
    TDialog::WMCommand(msg);
}

DEFINE_RESPONSE_TABLE(TSliderDialog, TDialog)
EV_MESSAGE(WM_HSCROLL, TSliderDialog::WMHScroll), END_RESPONSE_TABLE(TSliderDialog, TDialog);

// --- brightness and contrast ---

TBrightnessDialog::TBrightnessDialog(TWindowsObject* parent, TBrightnessData* data, TModule* module)
    : TSliderDialog(parent, "BRIGHTNESS", module), data_(data)
{}

void TBrightnessDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // Each row gives the bar's id, the edit's id and the lowest and highest value.
    const Row rows[2] = {{101, 103, -100, 100}, {102, 104, -100, 100}};
    SetupRows(rows, 2);
}

void TBrightnessDialog::Ok(TMessage& msg)
{
    data_->brightness = Value(0);
    data_->contrast = Value(1);
    TDialog::Ok(msg);
}

// --- colour balance ---

TColorBalanceDialog::TColorBalanceDialog(TWindowsObject* parent, TColorBalanceData* data, TModule* module)
    : TSliderDialog(parent, "COLORBAL", module), data_(data)
{}

void TColorBalanceDialog::SetupWindow()
{
    TDialog::SetupWindow();
    FillCombo(HWindow, {"ｼｬﾄﾞｳ\x01Shadow", "ｶﾞﾝﾏ\x01Gamma", "ﾊｲﾗｲﾄ\x01Highlight"});
    const Row rows[3] = {{101, 111, -100, 100}, {102, 112, -100, 100}, {103, 113, -100, 100}};
    SetupRows(rows, 3);
    Show(0);
}

void TColorBalanceDialog::Show(int t)
{
    for (int r = 0; r < 3; ++r) SetValue(r, data_->v[t][r]);
}

void TColorBalanceDialog::Store(int t)
{
    for (int r = 0; r < 3; ++r) data_->v[t][r] = Value(r);
}

void TColorBalanceDialog::WMCommand(TMessage& msg)
{
    if (msg.WParam == ID_RANGE_COMBO && msg.LP.Lo != 0) {
        if (msg.LP.Hi == CBN_SELCHANGE) {
            // The bars still show the old range here, so they are stored before current_ moves on;
            // the other order would write them into the new range.
            Store(current_);
            current_ = std::min(2, ComboSelection(HWindow));
            Show(current_);
        }
        return;
    }
    TSliderDialog::WMCommand(msg);
}

void TColorBalanceDialog::Ok(TMessage& msg)
{
    // Ranges left earlier were stored on the switch; only the one on show is still missing.
    Store(current_);
    TDialog::Ok(msg);
}

// --- hue and saturation ---

THueSatDialog::THueSatDialog(TWindowsObject* parent, THueSatDialogData* data, TModule* module)
    : TSliderDialog(parent, "HUESAT", module), data_(data)
{}

void THueSatDialog::SetupWindow()
{
    TDialog::SetupWindow();
    FillCombo(HWindow, {"ALL", "R", "Y", "G", "C", "B", "M"});
    const Row rows[3] = {{101, 111, -180, 180}, {102, 112, -100, 100}, {103, 113, -100, 100}};
    SetupRows(rows, 3);
    Show(0);
}

void THueSatDialog::Show(int r)
{
    // Entry 0 (ALL) turns the hue by up to 180 either way, a single colour by 60. The limits are
    // set before the value: a hue of 90 would show as 60 under R.
    int limit = r == 0 ? 180 : 60;
    SetRange(0, -limit, limit);
    const HUESAT& h = *data_->range[r];
    SetValue(0, h.hue);
    SetValue(1, h.sat);
    SetValue(2, h.bright);
}

void THueSatDialog::Store(int r)
{
    HUESAT& h = *data_->range[r];
    h.hue = std::int16_t(Value(0));
    h.sat = std::int16_t(Value(1));
    h.bright = std::int16_t(Value(2));
}

void THueSatDialog::WMCommand(TMessage& msg)
{
    if (msg.WParam == ID_RANGE_COMBO && msg.LP.Lo != 0) {
        if (msg.LP.Hi == CBN_SELCHANGE) {
            // Must come before Show, which changes the hue bar's limits and overwrites all three
            // positions.
            Store(current_);
            current_ = std::min(6, ComboSelection(HWindow));
            Show(current_);
        }
        return;
    }
    TSliderDialog::WMCommand(msg);
}

void THueSatDialog::Ok(TMessage& msg)
{
    Store(current_);
    TDialog::Ok(msg);
}
