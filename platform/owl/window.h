// TWindow: an overlapped, child or MDI child window with its creation
// attributes, an optional scroller and painting through Paint.
#pragma once

#include "platform/owl/windows_object.h"

class TScroller;

struct TWindowAttr {
    DWORD Style = WS_OVERLAPPEDWINDOW;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT;
    int Y = 0;
    int W = CW_USEDEFAULT;
    int H = 0;
    LPVOID Param = nullptr;
    HMENU Menu = 0;  // a top-level window's menu
    int Id = 0;      // a child window's id
};

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, LPCSTR title, TModule* module = nullptr);
    ~TWindow() override;

    TWindowAttr Attr;
    TScroller* Scroller = nullptr;  // owned

    BOOL Create() override;
    LPCSTR GetClassName() override { return "OWLWindow"; }
    void GetWindowClass(WNDCLASS& wc) override;
    int GetId() override { return Attr.Id; }
    // Loads the menu resource and makes it the window's menu.
    BOOL AssignMenu(LPCSTR menuName);

    // Called between BeginPaint and EndPaint, with the scroller's origin set.
    virtual void Paint(HDC dc, PAINTSTRUCT& ps);

    DECLARE_RESPONSE_TABLE(TWindow);

protected:
    void DefaultResponse(TMessage& msg) override;
    virtual void WMPaint(TMessage& msg);
    virtual void WMSize(TMessage& msg);
    virtual void WMHScroll(TMessage& msg);
    virtual void WMVScroll(TMessage& msg);
    virtual void WMMDIActivate(TMessage& msg);
    BOOL CreateAsMDIChild(HWND client);
};
