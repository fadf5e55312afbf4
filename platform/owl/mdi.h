// TMDIFrame and TMDIClient: the frame of a multiple-document program and the
// client window that holds its documents. Menu commands go to the active
// document first and then to the frame; the frame answers the standard
// window commands (tile, cascade, arrange icons, close all) and CM_EXIT.
#pragma once

#include "platform/owl/window.h"
#include "platform/user/mdi.h"

class TMDIClient;

class TMDIFrame : public TWindow {
public:
    TMDIFrame(LPCSTR title, LPCSTR menuName, TModule* module = nullptr);
    ~TMDIFrame() override;

    TMDIClient* ClientWnd = nullptr;
    int ChildMenuPos = 0;  // the popup that lists the documents
    TWindow* ActiveChild = nullptr;

    LPCSTR GetClassName() override { return "OWLMDIFrame"; }
    void SetupWindow() override;
    TMDIClient* GetClient() { return ClientWnd; }
    virtual void InitClientWindow();
    virtual TWindowsObject* InitChild();
    virtual TWindowsObject* CreateChild();
    virtual void TileChildren();
    virtual void CascadeChildren();
    virtual void ArrangeIcons();
    virtual BOOL CloseChildren();

    void DefWndProc(TMessage& msg) override;
    void DefCommandProc(TMessage& msg) override;

protected:
    void WMCommand(TMessage& msg) override;
};

class TMDIClient : public TWindow {
public:
    explicit TMDIClient(TMDIFrame* frame, TModule* module = nullptr);
    CLIENTCREATESTRUCT ClientAttr{};
    LPCSTR GetClassName() override { return "MDICLIENT"; }
    BOOL Create() override;
    // The active document object, or null.
    TWindow* ActiveChild();
};
