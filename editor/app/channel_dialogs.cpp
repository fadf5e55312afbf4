/*
 * Shows the dialogs that choose operands for the channel commands and carries the choices back in
 * a plain data structure. The caller fills that structure, SetupWindow copies it into the
 * controls, and Ok reads the controls back before the base class closes the dialog. The dialogs
 * keep just a pointer to it, so it must outlive them. Control ids are tied together by fixed
 * distances, which the loops and handlers rely on.
 */
#include "editor/app/channel_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "editor/app/channel_rules.h"
#include "editor/app/editor_texts.h"
#include "editor/app/tone_rules.h"

using namespace tsedit;

namespace {

// Replaces the whole list and selects its first entry. With an empty list nothing is selected, and
// Selection then gives -1.
void Fill(HWND dialog, int id, const std::vector<std::string>& items)
{
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& s : items) SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, PtrToLParam(s.c_str()));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, 0, 0);
}

// Narrowing to 16 bits makes CB_ERR come out as -1, whether the reply holds 0xFFFF or a full-width
// -1.
int Selection(HWND dialog, int id) { return std::int16_t(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }

// The chosen entry's text (80 characters at most), "" without one.
std::string Chosen(HWND dialog, int id)
{
    int i = Selection(dialog, id);
    if (i < 0) return {};
    LRESULT length = SendDlgItemMessage(dialog, id, CB_GETLBTEXTLEN, WPARAM(i), 0);
    // A negative length is the error reply. The upper limit keeps an absurd length from becoming
    // an allocation.
    if (length < 0 || length > 1024) return {};
    // The reported length leaves out the terminator, which the control writes too; the resize
    // below drops it again.
    std::string text(std::size_t(length) + 1, '\0');
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(i), PtrToLParam(text.data()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

void ShowItem(HWND dialog, int id, bool show) { ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE); }

} // namespace

// --- merge ---

TMergeDialog::TMergeDialog(TWindowsObject* parent, TMergeData* data, TModule* module)
    : TDialog(parent, ResourceName("MERGE").c_str(), module), data_(data)
{}

void TMergeDialog::SetupWindow()
{
    TDialog::SetupWindow();
    Fill(HWindow, 101, {"RGB", "CMYK", "HSL", "HSB"});
    // The four source lists, 102 to 105, all offer the same grey documents, so one document may
    // serve for several channels.
    for (int id = 102; id <= 105; ++id) Fill(HWindow, id, data_->greys);
    // Agrees with Fill, which has just selected the first entry, RGB.
    ShowMode(0);
}

// Indexes the letters directly, so mode must be 0 to 3; callers clamp it. Labels 202 to 205 belong
// to lists 102 to 105, and the fourth pair shows for CMYK alone.
void TMergeDialog::ShowMode(int mode)
{
    static const char* const letters[4][3] = {{"R", "G", "B"}, {"C", "M", "Y"}, {"H", "S", "L"}, {"H", "S", "B"}};
    std::string suffix = Text("-ﾁｬﾈﾙ\x01 channel");
    for (int i = 0; i < 3; ++i) SetDlgItemText(HWindow, 202 + i, (letters[mode][i] + suffix).c_str());
    SetDlgItemText(HWindow, 205, ("K" + suffix).c_str());
    ShowItem(HWindow, 105, mode == 1);
    ShowItem(HWindow, 205, mode == 1);
}

void TMergeDialog::WMCommand(TMessage& msg)
{
    // A control's message carries its window handle in the low word and the notification in the
    // high word. A zero low word is not from a control and goes on to the base class.
    if (msg.WParam == 101 && msg.LP.Lo != 0) {
        // The clamp turns a missing selection, -1, into RGB.
        if (msg.LP.Hi == CBN_SELCHANGE) ShowMode(std::clamp(Selection(HWindow, 101), 0, 3));
        return;
    }
    TDialog::WMCommand(msg);
}

void TMergeDialog::Ok(TMessage& msg)
{
    data_->mode = std::clamp(Selection(HWindow, 101), 0, 3);
    // The fourth list is read even while hidden; Merge looks at it for CMYK alone.
    for (int i = 0; i < 4; ++i) data_->source[i] = Chosen(HWindow, 102 + i);
    TDialog::Ok(msg);
}

// --- the alpha channel's source ---

TAlphaDialog::TAlphaDialog(TWindowsObject* parent, TAlphaData* data, TModule* module)
    : TDialog(parent, ResourceName("SELALPHA").c_str(), module), data_(data)
{}

void TAlphaDialog::SetupWindow()
{
    TDialog::SetupWindow();
    Fill(HWindow, 101, data_->greys);
}

void TAlphaDialog::Ok(TMessage& msg)
{
    data_->source = Chosen(HWindow, 101);
    TDialog::Ok(msg);
}

// --- calculations ---

namespace {
// Kinds count from 1, so entry 0 is a filler that the clamped index never reaches.
const char* const kCalcResources[5] = {"", "ChannelCalc", "ChannelCalc2", "ChannelCalc3", "ChannelCalc4"};
} // namespace

// The kind is clamped twice because the base class needs the resource name before kind_ is
// initialised.
TCalcDialog::TCalcDialog(TWindowsObject* parent, int kind, const std::string& caption, TCalcData* data, TModule* module)
    : TDialog(parent, ResourceName(kCalcResources[std::clamp(kind, 1, 4)]).c_str(), module),
      kind_(std::clamp(kind, 1, 4)),
      caption_(caption),
      data_(data)
{}

void TCalcDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetWindowText(HWindow, caption_.c_str());
    Fill(HWindow, 101, data_->documents);
    Fill(HWindow, 103, data_->documents);
    // Must follow the two fills above, since the channels depend on the document selected there.
    FillChannels(101, 102);
    FillChannels(103, 104);
    if (kind_ == 2) {
        char text[32];
        std::snprintf(text, sizeof text, "%4.1f", data_->scale);
        SetDlgItemText(HWindow, 111, text);
        // Offsets may be negative, hence the signed form here and in Ok; the percentage below is
        // unsigned in both.
        SetDlgItemInt(HWindow, 112, UINT(data_->value), TRUE);
    } else if (kind_ == 3) {
        SetDlgItemInt(HWindow, 111, UINT(data_->value), FALSE);
    } else if (kind_ == 4) {
        Fill(HWindow, 105, data_->greys);
    }
}

// Without a selected document or a callback the mode is 0, and ChannelEntries decides what to list
// for it.
void TCalcDialog::FillChannels(int documentCombo, int channelCombo)
{
    std::string caption = Chosen(HWindow, documentCombo);
    int mode = data_->modeOf && !caption.empty() ? data_->modeOf(caption) : 0;
    Fill(HWindow, channelCombo, ChannelEntries(mode));
}

void TCalcDialog::WMCommand(TMessage& msg)
{
    if ((msg.WParam == 101 || msg.WParam == 103) && msg.LP.Lo != 0) {
        // Each channel list has the id after its document list: 101 goes with 102, 103 with 104.
        // Refilling sets the channel back to the first entry, as the old choice may not exist in
        // the new document.
        if (msg.LP.Hi == CBN_SELCHANGE) FillChannels(msg.WParam, msg.WParam + 1);
        return;
    }
    TDialog::WMCommand(msg);
}

void TCalcDialog::Ok(TMessage& msg)
{
    data_->operand[0] = Chosen(HWindow, 101);
    data_->operand[1] = Chosen(HWindow, 103);
    // No selection becomes 0, which Calculate takes as the whole picture.
    data_->channel[0] = std::max(0, Selection(HWindow, 102));
    data_->channel[1] = std::max(0, Selection(HWindow, 104));
    if (kind_ == 2) {
        char text[32] = {};
        GetDlgItemText(HWindow, 111, text, sizeof text);
        data_->scale = ClampCalcScale(RealOrZero(text));
        BOOL parsed = FALSE;
        int offset = std::int16_t(GetDlgItemInt(HWindow, 112, &parsed, TRUE));
        // When the field holds no number, the value the dialog was opened with stays.
        if (parsed) data_->value = ClampCalcOffset(offset);
    } else if (kind_ == 3) {
        BOOL parsed = FALSE;
        UINT v = GetDlgItemInt(HWindow, 111, &parsed, FALSE);
        if (parsed) data_->value = BlendPercentage(v);
    } else if (kind_ == 4) {
        data_->mask = Chosen(HWindow, 105);
    }
    TDialog::Ok(msg);
}
