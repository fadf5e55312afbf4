/*
 * Connects the dialog manager to TDialog objects through one static procedure, StdDlgProc. The
 * object is not yet tied to a window when creation starts, so Execute and Create leave it in a
 * thread-local pointer, and the first message to arrive attaches it. Messages then go through
 * Dispatch, and a second thread-local flag reports whether a response answered them. Closing
 * depends on IsModal: EndDialog for a modal dialog, the base class's shutdown for a modeless one.
 * TInputDialog adds a single line of text exchanged with the caller's buffer.
 */
#include "platform/owl/dialog.h"

#include <cstring>
#include <string>

#include "platform/owl/application.h"

namespace {
// Set only from the start of creation to the first message. StdDlgProc clears it on attaching, so
// a dialog opened during setup cannot be taken for this one.
thread_local TDialog* creatingDialog = nullptr;
// Set by DefWndProc while a dialog message goes unanswered.
thread_local bool unanswered = false;
}

TDialog::TDialog(TWindowsObject* parent, LPCSTR templateName, TModule* module) : TWindowsObject(parent, module)
{
    if (!templateName) return;
    if (IS_INTRESOURCE(templateName)) {
        Attr.Name = const_cast<LPSTR>(templateName);
    } else {
        Attr.Name = new char[std::strlen(templateName) + 1];
        std::strcpy(Attr.Name, templateName);
    }
}

TDialog::~TDialog()
{
    // Mirrors the constructor: a string name is the object's own copy, while a numeric id is no
    // memory at all and must not be freed.
    if (Attr.Name && !IS_INTRESOURCE(Attr.Name)) delete[] Attr.Name;
}

int TDialog::Execute()
{
    if (Status) return Status;
    IsModal = TRUE;
    creatingDialog = this;
    int r = DialogBoxParam(GetInstance(), Attr.Name, Parent ? Parent->HWindow : 0, StdDlgProc, Attr.Param);
    creatingDialog = nullptr;
    // The window is gone once the modal call returns, so the object lets go of the old handle.
    if (HWindow) Detach();
    // Negative values mean failure here, so a result given to CloseWindow must be 0 or more to
    // reach the caller unchanged.
    if (r < 0) Status = EM_INVALIDWINDOW;
    return r < 0 ? EM_INVALIDWINDOW : r;
}

BOOL TDialog::Create()
{
    if (HWindow) return TRUE;
    IsModal = FALSE;
    creatingDialog = this;
    HWND h = CreateDialogParam(GetInstance(), Attr.Name, Parent ? Parent->HWindow : 0, StdDlgProc, Attr.Param);
    creatingDialog = nullptr;
    if (!h) {
        // The first message may have attached a window before creation failed; keeping its handle
        // would make the next Create return TRUE at once.
        if (HWindow) Detach();
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    if (!HWindow) Attach(h);
    return TRUE;
}

BOOL TDialog::StdDlgProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* dialog = dynamic_cast<TDialog*>(FromHandle(h));
    if (!dialog && creatingDialog) {
        dialog = creatingDialog;
        creatingDialog = nullptr;
        dialog->Attach(h);
    }
    if (!dialog) return FALSE;
    // A response may delete the dialog (a modeless Cancel): whether it was
    // answered is kept outside the object.
    bool outer = unanswered;
    // Calls can nest, since a response may send the dialog another message. If that inner one goes
    // unanswered it sets the flag, and putting the outer value back keeps it from turning the
    // outer answer into FALSE.
    unanswered = false;
    LRESULT r = dialog->Dispatch(msg, wParam, lParam);
    bool answered = !unanswered;
    unanswered = outer;
    if (!answered) return FALSE;
    // For WM_INITDIALOG the return value tells the dialog manager whether to set the focus, so the
    // response's own result is passed on. For other messages TRUE just means answered.
    return msg == WM_INITDIALOG ? static_cast<BOOL>(r) : TRUE;
}

// Dialog messages without a response are the dialog manager's.
void TDialog::DefWndProc(TMessage& msg)
{
    msg.Result = 0;
    unanswered = true;
}

void TDialog::DefaultResponse(TMessage& msg)
{
    if (msg.Message == WM_INITDIALOG) WMInitDialog(msg);
    else DefWndProc(msg);
}

void TDialog::WMInitDialog(TMessage& msg)
{
    SetupWindow();
    msg.Result = TRUE;
}

void TDialog::WMCommand(TMessage& msg)
{
    // The stock buttons, unless the dialog's own table says otherwise.
    if (msg.LP.Lo == 0 || !ts::owl::FindResponse(Responses(), ts::owl::ResponseKind::ChildNotify, msg.WParam)) {
        // LP.Lo is the control's window and LP.Hi its notification code. With no control the code
        // says nothing about a click, so the id alone decides.
        if (msg.WParam == IDOK && (msg.LP.Hi == BN_CLICKED || msg.LP.Lo == 0)) {
            // A command response for the id goes first; Ok runs only if there is none.
            if (!HandleCommand(msg)) Ok(msg);
            return;
        }
        if (msg.WParam == IDCANCEL && (msg.LP.Hi == BN_CLICKED || msg.LP.Lo == 0)) {
            if (!HandleCommand(msg)) Cancel(msg);
            return;
        }
    }
    TWindowsObject::WMCommand(msg);
}

void TDialog::WMClose(TMessage& msg) { Cancel(msg); }

void TDialog::Ok(TMessage&)
{
    if (!CanClose()) return;
    // The data is read before closing, while the controls still exist. Cancel skips both this and
    // CanClose, so it leaves the transfer buffer as it was.
    TransferData(TF_GETDATA);
    CloseWindow(IDOK);
}

void TDialog::Cancel(TMessage&) { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int result)
{
    if (IsModal) EndDialog(HWindow, result);
    else ShutDownWindow(result);
}

void TDialog::ShutDownWindow() { ShutDownWindow(IDCANCEL); }

void TDialog::ShutDownWindow(int result)
{
    if (IsModal) {
        EndDialog(HWindow, result);
        return;
    }
    TWindowsObject::ShutDownWindow();
}

LRESULT TDialog::SendDlgItemMsg(int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return HWindow ? SendDlgItemMessage(HWindow, id, msg, wParam, lParam) : 0;
}

// --- TInputDialog ---

TInputDialog::TInputDialog(TWindowsObject* parent, LPCSTR title, LPCSTR prompt, LPSTR buffer, WORD bufferSize,
                           TModule* module)
    : TDialog(parent, MAKEINTRESOURCE(SD_INPUTDIALOG), module ? module : CurrentApplication()),
      Prompt(nullptr), Buffer(buffer), BufferSize(bufferSize), promptText(prompt ? prompt : "")
{
    SetCaption(title);
    // Prompt points into the object's own copy, so the caller's prompt may go away after
    // construction. Buffer is not copied and must live as long as the dialog.
    Prompt = promptText.data();
}

void TInputDialog::SetupWindow()
{
    TDialog::SetupWindow();
    if (Title) SetWindowText(HWindow, Title);
    SetDlgItemText(HWindow, ID_PROMPT, Prompt);
    SendDlgItemMsg(ID_INPUT, EM_LIMITTEXT, static_cast<WPARAM>(BufferSize > 0 ? BufferSize - 1 : 0), 0);
    TransferData(TF_SETDATA);
}

void TInputDialog::TransferData(WORD direction)
{
    if (!Buffer || !BufferSize) return;
    if (direction == TF_SETDATA) SetDlgItemText(HWindow, ID_INPUT, Buffer);
    else if (direction == TF_GETDATA) GetDlgItemText(HWindow, ID_INPUT, Buffer, BufferSize);
}

void TInputDialog::Ok(TMessage&)
{
    if (!CanClose()) return;
    // Follows the order of TDialog::Ok, but this TransferData copies the edit's text into Buffer.
    TransferData(TF_GETDATA);
    CloseWindow(IDOK);
}
