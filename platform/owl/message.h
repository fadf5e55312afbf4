// TMessage and the command and notification ids of the class library.
#pragma once

#include "platform/win16.h"

// The standard commands the programs store and compare (values fixed).
constexpr WORD CM_EDITCUT = 24320;
constexpr WORD CM_EDITCOPY = 24321;
constexpr WORD CM_EDITPASTE = 24322;
constexpr WORD CM_EDITDELETE = 24323;
constexpr WORD CM_EDITCLEAR = 24324;
constexpr WORD CM_EDITUNDO = 24325;
constexpr WORD CM_FILENEW = 24331;
constexpr WORD CM_FILEOPEN = 24332;
constexpr WORD CM_FILESAVE = 24333;
constexpr WORD CM_FILESAVEAS = 24334;
constexpr WORD CM_ARRANGEICONS = 24335;
constexpr WORD CM_TILECHILDREN = 24336;
constexpr WORD CM_CASCADECHILDREN = 24337;
constexpr WORD CM_CLOSECHILDREN = 24338;
constexpr WORD CM_CREATECHILD = 24339;
constexpr WORD CM_EXIT = 24340;

// Status values of TModule and the window objects.
constexpr int EM_INVALIDCHILD = -1;
constexpr int EM_INVALIDCLIENT = -2;
constexpr int EM_INVALIDMAINWINDOW = -3;
constexpr int EM_INVALIDMODULE = -4;
constexpr int EM_INVALIDWINDOW = -5;
constexpr int EM_OUTOFMEMORY = -6;

// Transfer directions.
constexpr WORD TF_GETDATA = 0;
constexpr WORD TF_SETDATA = 1;
constexpr WORD TF_SIZEDATA = 2;

struct TMessage {
    HWND Receiver = 0;
    WORD Message = 0;
    WORD WParam = 0;
    union {
        LONG LParam;
        struct {
            WORD Lo;
            WORD Hi;
        } LP;
    };
    union {
        LONG Result;
        struct {
            WORD Lo;
            WORD Hi;
        } LR;
    };
    TMessage() : LParam(0), Result(0) {}
    TMessage(HWND h, UINT m, WPARAM w, LPARAM l) : Receiver(h), Message(m), WParam(w), LParam(l), Result(0) {}
};
using RTMessage = TMessage&;
