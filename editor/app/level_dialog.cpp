// The level dialog "Adjust": shadow, highlight and gamma per channel over the
// channel's histogram.
#include <cstdio>

#include "editor/app/adjust_dialogs.h"
#include "editor/app/adjust_file_dialogs.h"
#include "editor/app/command_ids.h"
#include "editor/app/tone_controls.h"
#include "editor/app/tone_rules.h"

using namespace tsedit;

namespace {

constexpr int ID_GAMMA = 303, ID_SPIN = 401, ID_HISTOGRAM = 500, ID_READ = 104, ID_SAVE = 105;

// The bars' colour of channel k.
COLORREF ChannelColour(int mode, int k)
{
    // k must be 0 to 4: 0 is the channel that stands for all, and the tables below start at
    // channel 1.
    if (k == 0) return RGB(0xC0, 0xC0, 0xC0);
    if (mode == kModeCmyk) {
        static const COLORREF cmyk[4] = {RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 0, 0)};
        return cmyk[k - 1];
    }
    static const COLORREF rgb[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    return rgb[k - 1];
}

void ShowReal(HWND dialog, int id, double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f", v);
    SetDlgItemText(dialog, id, text);
}

double ReadReal(HWND dialog, int id)
{
    char text[32] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return RealOrZero(text);
}

// A signed edit; `ok` false when its text is no number.
int ReadInt(HWND dialog, int id, bool* ok = nullptr)
{
    BOOL parsed = FALSE;
    int v = std::int16_t(GetDlgItemInt(dialog, id, &parsed, TRUE));
    if (ok) *ok = parsed != 0;
    return v;
}

} // namespace

TLevelDialog::TLevelDialog(TWindowsObject* parent, TToneDialogData* data, TModule* module)
    : TChannelDialog(parent, "Adjust", data->wMode, module), data_(data)
{}

void TLevelDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetupChannels(true);
    // Four characters match the "%4.1f" text of gammas below 100. The limit applies to typing, not
    // to texts the dialog sets.
    SendDlgItemMessage(HWindow, ID_GAMMA, EM_LIMITTEXT, 4, 0);
    SetScrollRange(GetDlgItem(HWindow, ID_SPIN), SB_CTL, kGammaSpinLow, kGammaSpinHigh, FALSE);
    Show(0);
}

void TLevelDialog::Show(int k)
{
    const MAPDATA& m = *data_->map[k];
    HWND hist = GetDlgItem(HWindow, ID_HISTOGRAM);
    SendMessage(hist, HM_SETHIST, 0, PtrToLParam(data_->hist[k]));
    SendMessage(hist, HM_SETCOLOR, 0, LPARAM(ChannelColour(mode_, k)));
    // Flag and range are sent separately because HM_SETRANGE does not change the flag; a channel
    // without a selection thus shows no inverted area.
    SendMessage(hist, HM_SETFLAG, selected_[k] ? 1 : 0, 0);
    SendMessage(hist, HM_SETRANGE, WPARAM(m.low), LPARAM(m.high));
    // Setting the edits sends EN_CHANGE as typing does. Without this flag, the new black value
    // would be compared with the white value still shown for the previous channel, and the
    // histogram could be moved while the edits are half updated.
    setting_ = true;
    SetDlgItemInt(HWindow, ID_TONE_BLACK, UINT(m.low), TRUE);
    SetDlgItemInt(HWindow, ID_TONE_WHITE, UINT(m.high), TRUE);
    ShowReal(HWindow, ID_GAMMA, m.gamma);
    setting_ = false;
    SetScrollPos(GetDlgItem(HWindow, ID_SPIN), SB_CTL, GammaSpinPosition(m.gamma), TRUE);
}

void TLevelDialog::Store(int k)
{
    *data_->map[k] =
        StoreLevels(ReadInt(HWindow, ID_TONE_BLACK), ReadInt(HWindow, ID_TONE_WHITE), ReadReal(HWindow, ID_GAMMA));
    // While a channel is shown, its selected flag lives in the histogram control, so it has to be
    // fetched before another channel takes the control over.
    selected_[k] = SendDlgItemMessage(HWindow, ID_HISTOGRAM, HM_GETFLAG, 0, 0) != 0;
}

void TLevelDialog::StoreAll()
{
    for (int k = 1; k < 5; ++k) {
        *data_->map[k] = *data_->map[0];
        selected_[k] = selected_[0];
    }
}

void TLevelDialog::ChannelChosen(int index)
{
    // Must run before current_ changes, since the edits and the histogram still hold the old
    // channel. Choosing channel 0 afterwards gives its record and selection to the other four,
    // replacing their own.
    Store(current_);
    current_ = index;
    Show(index);
    if (index == 0) StoreAll();
}

void TLevelDialog::ButtonPressed(int id)
{
    if (id != ID_READ && id != ID_SAVE) return;
    Store(current_);
    if (id == ID_SAVE) {
        SaveToneRecords(HWindow, ToneFile::Levels, data_->map);
        return;
    }
    // Selection flags are derived anew from the loaded bounds: 0 and 255 are the full range and
    // count as no selection, while 16 and 255 count as one. Show then passes the flag on, so this
    // must come before it.
    if (LoadToneRecords(HWindow, ToneFile::Levels, data_->map))
        for (int k = 0; k < 5; ++k) selected_[k] = data_->map[k]->low != 0 || data_->map[k]->high != 255;
    Show(current_);
}

void TLevelDialog::WMCommand(TMessage& msg)
{
    if (msg.LP.Lo != 0 && msg.LP.Hi == EN_CHANGE && !setting_) {
        HWND hist = GetDlgItem(HWindow, ID_HISTOGRAM);
        bool ok = false;
        switch (msg.WParam) {
        case ID_TONE_BLACK: {
            int v = ReadInt(HWindow, ID_TONE_BLACK, &ok);
            // The histogram follows only a pair in order. When a mouse drag changes 10 to 50 into
            // 100 to 200, black 100 arrives while white still reads 50 and is ignored; white 200
            // then passes against black 100. The control already holds both ends, so nothing is
            // lost.
            if (ok && v >= 0 && v <= 255 && v < ReadInt(HWindow, ID_TONE_WHITE))
                SendMessage(hist, HM_SETSTART, WPARAM(v), 0);
            return;
        }
        case ID_TONE_WHITE: {
            int v = ReadInt(HWindow, ID_TONE_WHITE, &ok);
            if (ok && v >= 0 && v <= 255 && v > ReadInt(HWindow, ID_TONE_BLACK))
                SendMessage(hist, HM_SETEND, WPARAM(v), 0);
            return;
        }
        case ID_GAMMA: {
            int p = SpinOfEditedGamma(ReadReal(HWindow, ID_GAMMA));
            // A negative position leaves the scroll bar where it is. Setting the position sends no
            // scroll message, so the text being typed is not rewritten.
            if (p >= 0) SetScrollPos(GetDlgItem(HWindow, ID_SPIN), SB_CTL, p, TRUE);
            return;
        }
        }
    }
    TChannelDialog::WMCommand(msg);
}

// The scroll bar serves as a pair of step buttons: only single line steps count, and the position,
// not the edit's text, is the starting point. Writing the gamma edit sends EN_CHANGE with setting_
// false, so WMCommand sets the position once more from the text.
void TLevelDialog::WMVScroll(TMessage& msg)
{
    HWND spin = GetDlgItem(HWindow, ID_SPIN);
    if (HWND(msg.LP.Hi) != spin || (msg.WParam != SB_LINEUP && msg.WParam != SB_LINEDOWN)) return;
    int p = SpinGamma(GetScrollPos(spin, SB_CTL), msg.WParam == SB_LINEUP);
    SetScrollPos(spin, SB_CTL, p, TRUE);
    ShowReal(HWindow, ID_GAMMA, GammaOfSpin(p));
}

void TLevelDialog::Ok(TMessage& msg)
{
    Store(current_);
    // If channel 0 is current, edits made since it was chosen have not reached channels 1 to 4
    // yet.
    if (current_ == 0) StoreAll();
    TDialog::Ok(msg);
}

DEFINE_RESPONSE_TABLE(TLevelDialog, TChannelDialog)
EV_MESSAGE(WM_VSCROLL, TLevelDialog::WMVScroll), END_RESPONSE_TABLE(TLevelDialog, TChannelDialog);
