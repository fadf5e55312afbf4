// The tone map dialog "MapDialog": one drawn table per channel.
#include <cstring>

#include "editor/app/adjust_dialogs.h"
#include "editor/app/adjust_file_dialogs.h"
#include "editor/app/tone_controls.h"
#include "editor/app/tone_rules.h"

using namespace tsedit;

namespace {
constexpr int ID_CURVE = 400;
constexpr int ID_RESET = 101, ID_SMOOTH = 102, ID_INVERT = 103, ID_READ = 104, ID_SAVE = 105;
} // namespace

TMapDialog::TMapDialog(TWindowsObject* parent, TMapDialogData* data, TModule* module)
    : TChannelDialog(parent, "MapDialog", data->wMode, module), data_(data)
{}

void TMapDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetupChannels(false);
    SendDlgItemMessage(HWindow, ID_CURVE, CM_SETMODE, WPARAM(mode_), 0);
    Show(0);
}

// The curve control is given the address of the channel's own table. That is why this dialog has
// no store step, and why the tables must outlive the control's use of them.
void TMapDialog::Show(int k)
{
    current_ = k;
    SendDlgItemMessage(HWindow, ID_CURVE, CM_SETTABLE, 0, PtrToLParam(data_->table[k]));
}

void TMapDialog::ChannelChosen(int index)
{
    // The other tables are overwritten as soon as channel 0 is chosen, so their separate curves
    // are lost even if nothing is drawn afterwards.
    if (index == 0)
        for (int k = 1; k < 5; ++k) std::memcpy(data_->table[k], data_->table[0], 256);
    Show(index);
}

void TMapDialog::ButtonPressed(int id)
{
    // The cast restores the array's size, which the loops over it and SmoothTable need; each table
    // must therefore hold 256 bytes.
    auto& table = *reinterpret_cast<std::uint8_t(*)[256]>(data_->table[current_]);
    switch (id) {
    case ID_RESET:
        for (int i = 0; i < 256; ++i) table[i] = std::uint8_t(i);
        break;
    case ID_SMOOTH: SmoothTable(table); break;
    case ID_INVERT:
        // Mirrors the output values: 0 becomes 255 and 100 becomes 155, so a second press restores
        // the table.
        for (std::uint8_t& v : table) v = std::uint8_t(255 - v);
        break;
    // Reading and saving take the whole set of tables, not just the current channel's.
    case ID_READ: LoadToneTables(HWindow, data_->table); break;
    case ID_SAVE: SaveToneTables(HWindow, data_->table); break;
    default: return;
    }
    // The table was changed behind the control's back, so it has to be told to repaint.
    InvalidateRect(GetDlgItem(HWindow, ID_CURVE), nullptr, FALSE);
}

// Moves over the curve go to that child window, so one arriving here means the pointer is
// elsewhere in the dialog and the two readings no longer apply.
void TMapDialog::WMMouseMove(TMessage& msg)
{
    SetDlgItemText(HWindow, ID_TONE_BLACK, "");
    SetDlgItemText(HWindow, ID_TONE_WHITE, "");
    DefWndProc(msg);
}

void TMapDialog::Ok(TMessage& msg)
{
    // Changes made to table 0 since it was chosen are spread to the others only here.
    if (current_ == 0)
        for (int k = 1; k < 5; ++k) std::memcpy(data_->table[k], data_->table[0], 256);
    TDialog::Ok(msg);
}

DEFINE_RESPONSE_TABLE(TMapDialog, TChannelDialog)
EV_MESSAGE(WM_MOUSEMOVE, TMapDialog::WMMouseMove), END_RESPONSE_TABLE(TMapDialog, TChannelDialog);
