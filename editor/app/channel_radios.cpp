// The channel radio buttons the level, gradation and map dialogs share.
#include "editor/app/adjust_dialogs.h"
#include "editor/app/command_ids.h"
#include "editor/app/editor_texts.h"

using namespace tsedit;

namespace {
// Id 200 is the group, 201 the whole picture, 202 to 204 the three channels and 205 black.
constexpr int ID_GROUP = 200, ID_ALL = 201, ID_LAST = 205;
} // namespace

TChannelDialog::TChannelDialog(TWindowsObject* parent, const char* resource, int mode, TModule* module)
    : TDialog(parent, ResourceName(resource).c_str(), module), mode_(mode)
{}

// Needs the dialog window to exist already, as it works on its controls. With `levels` set, the
// HSL and HSB modes get no labels and so no radio buttons.
void TChannelDialog::SetupChannels(bool levels)
{
    const char* labels[3] = {};
    bool black = false;
    switch (mode_) {
    case kModeRgb: labels[0] = "R(&1)", labels[1] = "G(&2)", labels[2] = "B(&3)"; break;
    case kModeCmyk:
        labels[0] = "C(&1)", labels[1] = "M(&2)", labels[2] = "Y(&3)";
        black = true;
        break;
    case kModeHsl:
        if (!levels) labels[0] = "H(&1)", labels[1] = "S(&2)", labels[2] = "L(&3)";
        break;
    case kModeHsb:
        if (!levels) labels[0] = "H(&1)", labels[1] = "S(&2)", labels[2] = "B(&3)";
        break;
    default: break;
    }
    // No first label means no choice of channels: the whole group is hidden.
    bool shown = labels[0] != nullptr;
    for (int id = ID_GROUP; id <= ID_LAST; ++id) {
        bool show = shown && (id != ID_LAST || black);
        ShowWindow(GetDlgItem(HWindow, id), show ? SW_SHOW : SW_HIDE);
        // Id 202 takes labels[0] and 204 takes labels[2]; 205 keeps the text it has.
        if (id >= ID_ALL + 1 && id <= ID_ALL + 3 && shown) SetDlgItemText(HWindow, id, labels[id - ID_ALL - 1]);
    }
    // The check mark and current_ are set together, so both start on the whole picture.
    CheckRadioButton(HWindow, ID_ALL, ID_LAST, ID_ALL);
    current_ = 0;
}

void TChannelDialog::WMCommand(TMessage& msg)
{
    int id = msg.WParam;
    // A nonzero low word is the control's window, so menu and accelerator commands fall through to
    // TDialog, as do OK and Cancel.
    if (msg.LP.Lo != 0 && msg.LP.Hi == BN_CLICKED && id != IDOK && id != IDCANCEL) {
        if (id >= ID_ALL && id <= ID_LAST)
            ChannelChosen(id - ID_ALL);
        else
            ButtonPressed(id);
        return;
    }
    TDialog::WMCommand(msg);
}
