/*
 * Drives dialogs through simulated input and reads back what they show. Each action looks the
 * control up afresh by its id, turns its screen rectangle into a centre point and sends clicks and
 * keys through the Session. The clipboard, printing and help calls pass straight to the user
 * layer.
 */
#include "platform/harness/dialog_harness.h"

namespace ts::harness {

HWND FrontDialog()
{
    std::vector<HWND> open = user::OpenDialogs();
    return open.empty() ? 0 : open.front();
}

std::vector<user::ControlInfo> DialogControls(HWND dialog) { return user::DialogControls(dialog); }

bool ReadDialogItem(HWND dialog, int id, user::ControlInfo& out)
{
    for (const user::ControlInfo& c : user::DialogControls(dialog))
        if (c.id == static_cast<WORD>(id)) {
            out = c;
            return true;
        }
    return false;
}

bool ClickItem(Session& s, HWND dialog, int id)
{
    user::ControlInfo c;
    // A hidden control is refused, because a click at its place would land on whatever is shown
    // there.
    if (!ReadDialogItem(dialog, id, c) || !c.visible) return false;
    POINT p = Session::Centre(c.rect);
    s.Click(p.x, p.y);
    return true;
}

bool FillEdit(Session& s, HWND dialog, int id, const std::string& sjis)
{
    if (!ClickItem(s, dialog, id)) return false;
    // The click has to come first so that the keys reach this edit. Home and Shift+End select the
    // old text for typing to replace; an empty string types nothing, so Delete clears it instead.
    s.Key(VK_HOME);
    s.Key(VK_END, {VK_SHIFT});
    if (sjis.empty()) s.Key(VK_DELETE);
    else s.TypeText(sjis);
    return true;
}

bool ChooseItem(Session& s, HWND dialog, int id, int index)
{
    user::ControlInfo c;
    if (!ReadDialogItem(dialog, id, c) || !c.visible) return false;
    if (c.className == "COMBOBOX" || c.className == "ComboBox") {
        POINT face = Session::Centre(c.rect);
        s.Click(face.x, face.y);
    }
    // The item's rectangle is asked for after the click that opens a combo box. An empty rectangle
    // means there is no place to click, and the combo box has already been clicked by then.
    RECT r = user::ListItemScreenRect(c.hwnd, index);
    if (r.right <= r.left) return false;
    POINT p = Session::Centre(r);
    s.Click(p.x, p.y);
    return true;
}

bool AnswerFileDialog(Session& s, const std::string& name)
{
    HWND d = FrontDialog();
    if (!FillEdit(s, d, 1152, name)) return false;
    s.Key(VK_RETURN);
    return true;
}

bool PutClipboard(Session& s, UINT format, const std::vector<std::uint8_t>& bytes)
{
    bool ok = user::PutClipboardBytes(format, bytes);
    // The session runs even when the data was refused, and before the result is returned.
    s.Run();
    return ok;
}

bool ReadClipboard(UINT format, std::vector<std::uint8_t>& bytes) { return user::ReadClipboardBytes(format, bytes); }

const std::vector<user::PrintedDocument>& PrintedDocuments() { return user::PrintedDocuments(); }
const std::vector<user::HelpRequest>& HelpRequests() { return user::HelpRequests(); }

} // namespace ts::harness
