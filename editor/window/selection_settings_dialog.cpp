// The selection settings dialog and the right button of tools 1 to 3 that
// opens it.
#include "editor/window/selection_settings_dialog.h"

#include "editor/window/TDibWindow.h"
#include "platform/owl/application.h"

namespace {

constexpr int ID_FEATHER = 1073;
constexpr int ID_WIDTH_LABEL = 1169;
constexpr int ID_WIDTH = 1137;
constexpr int ID_START_GROUP = 1026;
constexpr int ID_CORNER = 1057;
constexpr int ID_CENTRE = 1058;

// 幅は１から５の整数を指定してください。
constexpr char kTextWidthRange[] = "\x95\x9d\x82\xcd\x82\x50\x82\xa9\x82\xe7\x82\x54\x82\xcc\x90\xae"
                                   "\x90\x94\x82\xf0\x8e\x77\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe"
                                   "\x82\xb3\x82\xa2\x81\x42";
// エラー
constexpr char kTextError[] = "\x83\x47\x83\x89\x81\x5b";

} // namespace

DEFINE_RESPONSE_TABLE(TSetSelectDialog, TDialog)
EV_CHILD_NOTIFY(ID_FEATHER, TSetSelectDialog::FeatherClicked), END_RESPONSE_TABLE(TSetSelectDialog, TDialog);

// The dialog keeps the pointer and edits the caller's record in place, so the record must outlive
// the dialog.
TSetSelectDialog::TSetSelectDialog(TWindowsObject* parent, TSelectSettings* settings, TModule* module)
    : TDialog(parent, "SELECT", module), settings_(settings)
{}

void TSetSelectDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // Only the ellipse has a choice of press point. For the other tools the group is disabled and
    // neither button is checked here, which Ok relies on when it reads the corner button.
    if (settings_->wTool == TOOL_ELLIPSESEL) {
        CheckRadioButton(HWindow, ID_CORNER, ID_CENTRE, (settings_->wFlags & SEL_CENTRED) ? ID_CENTRE : ID_CORNER);
    } else {
        for (int id : {ID_START_GROUP, ID_CORNER, ID_CENTRE}) EnableWindow(GetDlgItem(HWindow, id), FALSE);
    }
    CheckDlgButton(HWindow, ID_FEATHER, (settings_->wFlags & SEL_FEATHER) ? 1 : 0);
    ShowFeather();
}

// Brings the width controls in line with the feather bit in the record, not with the check box, so
// the bit must be stored before the call. Turning feathering on also rewrites the number from the
// record, replacing anything typed but not yet accepted.
void TSetSelectDialog::ShowFeather()
{
    BOOL on = (settings_->wFlags & SEL_FEATHER) != 0;
    EnableWindow(GetDlgItem(HWindow, ID_WIDTH), on);
    EnableWindow(GetDlgItem(HWindow, ID_WIDTH_LABEL), on);
    if (on) SetDlgItemInt(HWindow, ID_WIDTH, settings_->wWidth, FALSE);
}

void TSetSelectDialog::FeatherClicked(TMessage& msg)
{
    if (msg.LP.Hi != BN_CLICKED) return;
    bool on = IsDlgButtonChecked(HWindow, ID_FEATHER) != 0;
    // Stored at once because ShowFeather reads it next and Ok starts from these flags without
    // looking at the check box again.
    settings_->wFlags = WORD(on ? settings_->wFlags | SEL_FEATHER : settings_->wFlags & ~SEL_FEATHER);
    ShowFeather();
}

void TSetSelectDialog::Ok(TMessage& msg)
{
    WORD flags = settings_->wFlags;
    // Cleared only when the corner button is checked: the rectangle and the
    // lasso, whose buttons are off, end up with the bit set (unread).
    if (IsDlgButtonChecked(HWindow, ID_CORNER))
        flags &= WORD(~SEL_CENTRED);
    else
        flags |= SEL_CENTRED;
    // The width is checked only while feathering is on; otherwise the earlier width stays in the
    // record.
    if (flags & SEL_FEATHER) {
        BOOL parsed = FALSE;
        int width = int(GetDlgItemInt(HWindow, ID_WIDTH, &parsed, TRUE));
        // Empty or non-numeric text fails the parse; 0 and 6 parse but fall outside 1 to 5. Either
        // way the return skips the base Ok, so the dialog stays open and the centre bit is not
        // stored.
        if (!parsed || width < 1 || width > 5) {
            MessageBox(HWindow, kTextWidthRange, kTextError, MB_OK | MB_ICONHAND);
            return;
        }
        settings_->wWidth = WORD(width);
    }
    settings_->wFlags = flags;
    TDialog::Ok(msg);
}

void TDibWindow::SelectRButtonDown()
{
    UINT* flag = nullptr;
    UINT* width = nullptr;
    switch (Info.iTool) {
    case TOOL_RECTSEL: flag = &uiRectSelFlag, width = &uiBlurWidth; break;
    case TOOL_ELLIPSESEL: flag = &uiEllipticSelFlag, width = &uiEllipticBlurWidth; break;
    case TOOL_LASSO: flag = &uiLassoSelFlag, width = &uiLassoBlurWidth; break;
    default: return;
    }
    // A local copy, since the dialog changes the record before OK is pressed; on any result but
    // IDOK the tool's own fields keep their values.
    TSelectSettings s{WORD(Info.iTool), WORD(*flag), WORD(*width)};
    TApplication* app = CurrentApplication();
    if (!app) return;
    if (app->ExecDialog(new TSetSelectDialog(this, &s, app)) != IDOK) return;
    *flag = s.wFlags;
    *width = s.wWidth;
}
