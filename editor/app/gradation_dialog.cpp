// The density gradation dialog "ADJUST2": three straight segments
// Z' = a (Z - b) + c between the bounds B1 and B2, per channel.
#include <cstdio>

#include "editor/app/adjust_dialogs.h"
#include "editor/app/adjust_file_dialogs.h"
#include "editor/app/tone_rules.h"

using namespace tsedit;

namespace {

// The last two ids of each row are its segment's bounds: 104 and 105, 114 and 115, 124 and 125. An
// inner bound therefore appears twice, as the end of one row and the start of the next.
constexpr int ID_B1 = 105, ID_B2 = 115, ID_B1_COPY = 114, ID_B2_COPY = 124, ID_ZERO = 104, ID_TOP = 125;
constexpr int ID_READ = 301, ID_SAVE = 302;

// Rows lie ten ids apart: segment 0 uses 101 to 103, segment 2 uses 121 to 123.
int FactorId(int r) { return 101 + 10 * r; }
int OriginId(int r) { return 102 + 10 * r; }
int OffsetId(int r) { return 103 + 10 * r; }

int ReadInt(HWND dialog, int id)
{
    BOOL parsed = FALSE;
    // The parsed flag is not looked at: text that is no number reads as 0.
    return std::int16_t(GetDlgItemInt(dialog, id, &parsed, TRUE));
}

} // namespace

TGradationDialog::TGradationDialog(TWindowsObject* parent, TToneDialogData* data, TModule* module)
    : TChannelDialog(parent, "ADJUST2", data->wMode, module), data_(data)
{}

void TGradationDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetupChannels(false);
    // The outer bounds are fixed, so they are written once and Store does not read them back.
    SetDlgItemInt(HWindow, ID_ZERO, 0, TRUE);
    SetDlgItemInt(HWindow, ID_TOP, 255, TRUE);
    Show(0);
}

void TGradationDialog::Show(int k)
{
    const MAPDATA& m = *data_->map[k];
    for (int r = 0; r < 3; ++r) {
        char text[32];
        std::snprintf(text, sizeof text, "%4.1f", m.slope[r]);
        SetDlgItemText(HWindow, FactorId(r), text);
        SetDlgItemInt(HWindow, OriginId(r), UINT(m.xorigin[r]), TRUE);
        SetDlgItemInt(HWindow, OffsetId(r), UINT(m.yorigin[r]), TRUE);
    }
    SetDlgItemInt(HWindow, ID_B1, UINT(m.low), TRUE);
    SetDlgItemInt(HWindow, ID_B2, UINT(m.high), TRUE);
}

// Until this runs, typed values exist only in the edits, so it comes before a channel change, a
// file action and OK.
void TGradationDialog::Store(int k)
{
    GradationRow rows[3];
    for (int r = 0; r < 3; ++r) {
        char text[32] = {};
        GetDlgItemText(HWindow, FactorId(r), text, sizeof text);
        rows[r] = {RealOrZero(text), ReadInt(HWindow, OriginId(r)), ReadInt(HWindow, OffsetId(r))};
    }
    *data_->map[k] = StoreGradation(ReadInt(HWindow, ID_B1), ReadInt(HWindow, ID_B2), rows);
}

// Channel 0 stands for all channels: its record replaces those of channels 1 to 4.
void TGradationDialog::StoreAll()
{
    for (int k = 1; k < 5; ++k) *data_->map[k] = *data_->map[0];
}

void TGradationDialog::ChannelChosen(int index)
{
    // The edits still belong to the old channel here; storing after current_ changes would put
    // them in the new channel's record.
    Store(current_);
    current_ = index;
    Show(index);
    if (index == 0) StoreAll();
}

void TGradationDialog::ButtonPressed(int id)
{
    if (id != ID_READ && id != ID_SAVE) return;
    // Stored first so that a saved file holds what the edits show.
    Store(current_);
    if (id == ID_SAVE) {
        SaveToneRecords(HWindow, ToneFile::Gradation, data_->map);
        return;
    }
    LoadToneRecords(HWindow, ToneFile::Gradation, data_->map);
    Show(current_);
}

void TGradationDialog::WMCommand(TMessage& msg)
{
    // Mirrors a typed inner bound into the row that starts with it. Show relies on this as well:
    // it writes only B1 and B2, and their change messages fill the copies. The copies' ids do not
    // match this test, so the mirroring cannot loop.
    if (msg.LP.Lo != 0 && msg.LP.Hi == EN_CHANGE && (msg.WParam == ID_B1 || msg.WParam == ID_B2)) {
        char text[16] = {};
        GetDlgItemText(HWindow, msg.WParam, text, sizeof text);
        SetDlgItemText(HWindow, msg.WParam == ID_B1 ? ID_B1_COPY : ID_B2_COPY, text);
        return;
    }
    TChannelDialog::WMCommand(msg);
}

void TGradationDialog::Ok(TMessage& msg)
{
    Store(current_);
    if (current_ == 0) StoreAll();
    TDialog::Ok(msg);
}
