// TWindowsObject: the object behind a window or a dialog. It owns its
// children (in creation order), routes the window's messages through the
// response tables, and carries the close protocol:
//   CloseWindow -> CanClose (asks every child) -> ShutDownWindow (destroy the
//   window and delete the object).
// Messages without a response go to DefWndProc (the class's default), menu
// commands without one to DefCommandProc, child notifications without one to
// DefChildProc.
#pragma once

#include <vector>

#include "platform/owl/module.h"
#include "platform/owl/response_table.h"

class TWindowsObject {
public:
    explicit TWindowsObject(TWindowsObject* parent, TModule* module = nullptr);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = 0;
    LPSTR Title = nullptr;
    TWindowsObject* Parent = nullptr;
    int Status = 0;
    void FAR* TransferBuffer = nullptr;
    TModule* GetModule() const { return Module; }
    HINSTANCE GetInstance() const { return Module ? Module->hInstance : 0; }
    void SetCaption(LPCSTR title);

    // --- life ---
    virtual BOOL Create() = 0;
    virtual int Execute();  // modal dialogs; windows return EM_INVALIDWINDOW
    virtual void SetupWindow();  // creates the children that have no window yet
    virtual BOOL CanClose();
    virtual void CloseWindow();
    virtual void ShutDownWindow();
    virtual void Destroy();
    BOOL Show(int cmdShow) { return HWindow ? ShowWindow(HWindow, cmdShow) : FALSE; }

    // --- window class ---
    virtual LPCSTR GetClassName() = 0;
    virtual void GetWindowClass(WNDCLASS& wc);
    BOOL Register();

    // --- children, in creation order ---
    const std::vector<TWindowsObject*>& ChildList() const { return children; }
    TWindowsObject* ChildWithId(int id) const;
    TWindowsObject* ChildWithHandle(HWND h) const;
    template <typename F>
    void ForEach(F f) const
    {
        for (TWindowsObject* c : std::vector<TWindowsObject*>(children)) f(c);
    }
    template <typename F>
    TWindowsObject* FirstThat(F f) const
    {
        for (TWindowsObject* c : children)
            if (f(c)) return c;
        return nullptr;
    }
    virtual int GetId() { return 0; }

    // --- transfer ---
    virtual WORD Transfer(void FAR* data, WORD direction);
    void TransferData(WORD direction);
    void EnableTransfer() { wantsTransfer = true; }
    void DisableTransfer() { wantsTransfer = false; }
    bool TransferEnabled() const { return wantsTransfer; }

    // The keyboard-handler window gets dialog keys (Tab, arrows) through
    // the application's message loop.
    void EnableKBHandler();

    // --- message routing ---
    virtual const ts::owl::ResponseTable* Responses() const { return &kResponseTable; }
    static const ts::owl::ResponseTable kResponseTable;
    // Dispatches one message of this object's window; returns its result.
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs the command's response, if this object has one.
    bool HandleCommand(TMessage& msg);
    virtual void DefWndProc(TMessage& msg);
    virtual void DefCommandProc(TMessage& msg);
    virtual void DefChildProc(TMessage& msg);
    virtual void DefNotificationProc(TMessage& msg);

    // The object behind a window of this task, or null.
    static TWindowsObject* FromHandle(HWND h);

protected:
    virtual void WMCommand(TMessage& msg);
    virtual void WMClose(TMessage& msg);
    virtual void WMDestroy(TMessage& msg);
    virtual void WMNCDestroy(TMessage& msg);
    virtual void WMActivate(TMessage& msg);
    virtual void WMQueryEndSession(TMessage& msg);
    // Messages without a table entry or a handler above; TWindow adds its own.
    virtual void DefaultResponse(TMessage& msg);

    // The window procedure every object's window class uses.
    static LRESULT StdWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
    // Binds the object to the window the next CreateWindow makes.
    void PrepareCreation();
    void Attach(HWND h);
    void Detach();

    TModule* Module = nullptr;
    WNDPROC DefaultProc = DefWindowProc;

private:
    void addChild(TWindowsObject* c) { children.push_back(c); }
    void removeChild(TWindowsObject* c);
    std::vector<TWindowsObject*> children;
    bool wantsTransfer = false;
    bool keyboardHandler = false;
    bool deleting = false;
};

// The stock close request the programs send themselves (close through CanClose).
void PostCloseRequest(TWindowsObject* object);
