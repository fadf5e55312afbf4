// The harness and dialogs (and the clipboard, printed pages and help
// requests): find the dialog in front, read its controls, and
// fill them in as a user would (clicks, keys and typed text), so that the
// program sees the same messages as from a person.
#pragma once

#include <string>
#include <vector>

#include "platform/harness/harness.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog_readback.h"
#include "platform/user/help.h"
#include "platform/user/printing.h"

namespace ts::harness {

// The dialog in front, or 0.
HWND FrontDialog();
std::vector<user::ControlInfo> DialogControls(HWND dialog);
// The control `id` of a dialog; false when there is none.
bool ReadDialogItem(HWND dialog, int id, user::ControlInfo& out);

// A click at the centre of control `id`.
bool ClickItem(Session& s, HWND dialog, int id);
// Replaces the text of edit `id`: a click in it, Home, Shift+End, then the
// text typed (code page 932 bytes).
bool FillEdit(Session& s, HWND dialog, int id, const std::string& sjis);
// Chooses item `index` of list box `id` with a click, or of combo box `id`
// by opening it and clicking the item.
bool ChooseItem(Session& s, HWND dialog, int id, int index);

// Answers the file dialog in front: the name typed into its name field
// (1152), then Enter. False when the front dialog has no name field.
bool AnswerFileDialog(Session& s, const std::string& name);

// The clipboard as another program uses it: data put there with no owner
// window, and what is there read back (text without its NUL; a packed DIB).
bool PutClipboard(Session& s, UINT format, const std::vector<std::uint8_t>& bytes);
bool ReadClipboard(UINT format, std::vector<std::uint8_t>& bytes);

// Printed documents (their PNG pages and PDF files) and help requests, the
// latest last.
const std::vector<user::PrintedDocument>& PrintedDocuments();
const std::vector<user::HelpRequest>& HelpRequests();

} // namespace ts::harness
