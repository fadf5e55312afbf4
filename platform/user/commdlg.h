// The common open and save dialogs. The standard dialog is ours; with
// OFN_ENABLETEMPLATE the program's template is used instead and driven by
// the standard control ids (1152 name, 1120 files, 1121 directories, 1136
// types, 1137 drives, 1088 directory text, 1040 read-only, 1038 help, 1 and
// 2). With OFN_ENABLEHOOK the hook sees every message first (TRUE: handled)
// and gets WM_INITDIALOG with lParam = the caller's own OPENFILENAME, so
// what it writes there (lCustData) the caller reads back.
//
// OK with a name: a pattern ("*.BMP") lists that pattern, a directory is
// entered, otherwise the name is taken relative to the directory shown, the
// default extension added when it has none; OFN_PATHMUSTEXIST and
// OFN_FILEMUSTEXIST refuse with a message, OFN_OVERWRITEPROMPT asks (Yes/No)
// before an existing file is named for saving. The path comes back in
// capitals, as DOS names are. nFilterIndex is 1-based, in
// and out. CommDlgExtendedError is 0 after OK or a plain cancel.
#pragma once

#include "platform/user/user.h"

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using LPOPENFILENAME = OPENFILENAME FAR*;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Standard control ids
constexpr int kIdFileName = 1152, kIdFileList = 1120, kIdDirList = 1121, kIdFileTypes = 1136, kIdDrives = 1137,
              kIdDirText = 1088, kIdReadOnly = 1040, kIdHelp = 1038;

BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
// The reason the last call of this task failed, 0 after OK or a cancel.
DWORD CommDlgExtendedError();
