// TDialog: a dialog from a template, modal (Execute) or modeless (Create).
// Ok asks CanClose, takes the controls' data into the transfer buffer and
// ends with IDOK; Cancel ends with IDCANCEL. Control objects built on a
// dialog with a resource id attach to the template's controls in
// SetupWindow; WM_INITDIALOG runs SetupWindow, then puts the transfer
// buffer into the controls.
#pragma once

#include "platform/owl/window.h"

struct TDialogAttr {
    LPSTR Name = nullptr;  // the template: a string or MAKEINTRESOURCE(id)
    LPARAM Param = 0;
};

class TDialog : public TWindowsObject {
public:
    TDialog(TWindowsObject* parent, LPCSTR templateName, TModule* module = nullptr);
    ~TDialog() override;

    TDialogAttr Attr;
    BOOL IsModal = FALSE;

    int Execute() override;
    BOOL Create() override;
    LPCSTR GetClassName() override { return "#32770"; }
    void GetWindowClass(WNDCLASS&) override {}
    LRESULT SendDlgItemMsg(int id, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void Ok(TMessage& msg);
    virtual void Cancel(TMessage& msg);
    // Ends a modal dialog with `result`; destroys a modeless one.
    virtual void CloseWindow(int result);
    void CloseWindow() override { CloseWindow(IDCANCEL); }
    void ShutDownWindow() override;
    void ShutDownWindow(int result);

    void DefWndProc(TMessage& msg) override;

protected:
    virtual void WMInitDialog(TMessage& msg);
    void WMCommand(TMessage& msg) override;
    void WMClose(TMessage& msg) override;
    void DefaultResponse(TMessage& msg) override;
    static BOOL StdDlgProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
};

// TInputDialog: one line of text in the program's template 32514 (prompt
// 4091, edit 4090), e.g. a name or a number.
constexpr int ID_PROMPT = 4091;
constexpr int ID_INPUT = 4090;
constexpr WORD SD_INPUTDIALOG = 32514;

class TInputDialog : public TDialog {
public:
    TInputDialog(TWindowsObject* parent, LPCSTR title, LPCSTR prompt, LPSTR buffer, WORD bufferSize,
                 TModule* module = nullptr);
    LPSTR Prompt;
    LPSTR Buffer;
    WORD BufferSize;
    void SetupWindow() override;
    void TransferData(WORD direction);
    void Ok(TMessage& msg) override;

private:
    std::string promptText;
};
